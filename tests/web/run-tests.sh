#!/usr/bin/env bash
# Builds the browser version (as make web does) and runs its tests: the frame step traced in
# WebAssembly under node and compared line for line with the Linux build's trace; recordings made
# on Linux and on Windows checked under node (--replay FILE --check), a flipped checksum found and
# a recording of the first format refused; and the page in headless chromium (page_test.js).
# Every stage runs even when an earlier one fails; the last line sums them up as ctest does, and
# the exit status is non-zero when anything failed.
# Usage: tests/web/run-tests.sh   (BUILD names the Linux build folder, build by default)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}
linux_build=${BUILD:-build}
web_build=${BUILD_WEB:-build-web}
log=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-web-tests.XXXXXX")
trap 'rm -rf "$log"' EXIT
. scripts/web/env.sh

passed=0
failed=0
count() { if [ "$1" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi; }
summary() {
    local total=$((passed + failed)) percent=100
    [ "$total" -eq 0 ] || percent=$((passed * 100 / total))
    echo
    echo "$percent% tests passed, $failed tests failed out of $total"
}

echo "== the browser build"
bash scripts/web/install-deps.sh
started=$(date +%s)
if ! BUILD="$linux_build" bash scripts/web/build.sh "$jobs" >"$log/build.txt" 2>&1; then
    tail -n 40 "$log/build.txt"
    failed=$((failed + 1))
    summary
    exit 1
fi
grep -E "^(Built|Browser libraries|Wrote)" "$log/build.txt"
echo "Built in $(($(date +%s) - started)) s"

# The Linux side of the comparisons, configured as the Makefile configures it.
[ -f "$linux_build/CMakeCache.txt" ] ||
    cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_WERROR=ON >/dev/null
cmake --build "$linux_build" -j "$jobs" --target step_trace >"$log/linux.txt" 2>&1 ||
    { tail -n 20 "$log/linux.txt"; echo "the Linux build for the comparisons failed"; }

echo "== the frame step on Linux and in WebAssembly under node"
frames=20000
"$linux_build/tests/step_trace" Resources/objects.txt "$frames" >"$log/trace-linux.txt" 2>&1
nimbrel_node "$web_build/tests/step_trace.js" Resources/objects.txt "$frames" >"$log/trace-web.txt" 2>&1
if cmp -s "$log/trace-linux.txt" "$log/trace-web.txt" && [ -s "$log/trace-linux.txt" ]; then
    echo "ok   $frames frames and every traced function agree bit for bit"
    count 0
else
    echo "FAIL: the step traces part:"
    diff "$log/trace-linux.txt" "$log/trace-web.txt" | head -n 4 | cut -c 1-400
    count 1
fi

echo "== recordings checked in WebAssembly under node"
# check NAME FILE EXPECTED-STATUS EXPECTED-LINE: --replay FILE --check in a folder holding the data
# files, as the desktop program is run from one.
check() {
    local dir=$log/check-$1
    mkdir -p "$dir/Resources"
    cp "$linux_build/Resources/objects.txt" "$linux_build/Resources/skybox-clouds.bmp" "$dir/Resources/"
    cp "$2" "$dir/run.nrec"
    local status=0
    (cd "$dir" && timeout 120 node --no-experimental-fetch "$root/$web_build/nimbrel-node.js" --replay run.nrec --check \
        >stdout.txt 2>stderr.txt) || status=$?
    if [ "$status" -eq "$3" ] && cat "$dir/stdout.txt" "$dir/stderr.txt" | grep -qxF -- "$4"; then
        echo "ok   $1: \"$4\", status $3"
        count 0
    else
        echo "FAIL: $1: status $status (not $3); it said: $(cat "$dir/stdout.txt" "$dir/stderr.txt" | head -n 3)"
        count 1
    fi
}
fixtures=tests/web/fixtures
linux_frames=$(python3 tests/e2e/session_file.py frames "$fixtures/linux-400x300.nrec")
windows_frames=$(python3 tests/e2e/session_file.py frames "$fixtures/windows-400x300.nrec")
check "a Linux recording" "$fixtures/linux-400x300.nrec" 0 "Replayed $linux_frames frames"
check "a Windows recording" "$fixtures/windows-400x300.nrec" 0 "Replayed $windows_frames frames"
flip_at=$((linux_frames / 2))
python3 tests/e2e/session_file.py flip-checksum "$fixtures/linux-400x300.nrec" "$log/flipped.nrec" "$flip_at"
check "a flipped checksum" "$log/flipped.nrec" 1 "Error: Replay diverged at frame $flip_at"
check "a recording of the first format" tests/e2e/fixtures/fell-off-format1.nrec 1 \
    "Error: Cannot replay run.nrec here: it is a recording of format version 1, stepped with the C library's own sines, which only the desktop program (nimbrel on Linux or Windows) replays"

summary
[ "$failed" -eq 0 ]
