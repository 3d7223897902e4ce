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

. scripts/stage-counts.sh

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

echo "== the page in headless chromium"
# The page and the recordings it is asked to play, in one folder: served, and opened as files.
served=$log/served
mkdir -p "$served" "$log/page"
cp -r dist/web/. "$served/"
cp "$fixtures/linux-400x300.nrec" "$served/linux.nrec"
cp "$fixtures/windows-400x300.nrec" "$served/windows.nrec"
cp tests/e2e/fixtures/fell-off-format1.nrec "$served/format1.nrec"
LINUX_FRAMES=$linux_frames WINDOWS_FRAMES=$windows_frames timeout 600 node tests/web/page_test.js "$served" "$log/page" \
    >"$log/page.txt" 2>&1
page_status=$?
grep -E '^(ok|FAIL)|^     the page opened from a file: ' "$log/page.txt"
passed=$((passed + $(grep -c '^ok' "$log/page.txt")))
failed=$((failed + $(grep -c '^FAIL' "$log/page.txt")))
if [ "$page_status" -ne 0 ] && ! grep -q '^FAIL' "$log/page.txt"; then
    tail -n 20 "$log/page.txt"
    count 1
fi
[ -f "$log/page/timing.txt" ] && echo "     the page's frames: $(cat "$log/page/timing.txt")"

# The page's last frame of the Linux recording beside the Linux program's, both held at the end
# of the replay with the line that says so. Measured on this machine (chromium's SwiftShader
# against Mesa's llvmpipe at 400x300): 92 pixels (0.077 %) beyond a fuzz of 2 %, at a PSNR of
# 41.1 dB, the differences lone pixels on the spheres' silhouettes; the text is the same pixels.
# The bar is 0.5 % of the pixels (600) beyond the fuzz, and a PSNR of at least 35 dB.
if [ -f "$log/page/last-frame.png" ] &&
    NIMBREL="$root/$linux_build/nimbrel" NIMBREL_RESOURCES="$root/$linux_build/Resources" \
        bash tests/support/with-display.sh 1024x768x24 bash tests/web/linux_last_frame.sh \
        "$fixtures/linux-400x300.nrec" "$log/linux-last.png" >"$log/linux-last.txt" 2>&1; then
    beyond=$(compare -metric AE -fuzz 2% "$log/page/last-frame.png" "$log/linux-last.png" null: 2>&1)
    psnr=$(compare -metric PSNR "$log/page/last-frame.png" "$log/linux-last.png" null: 2>&1)
    if [ "$beyond" -le 600 ] 2>/dev/null && awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p >= 35) }'; then
        echo "ok   the page's last frame is the Linux program's within the bar: $beyond of 120000 pixels beyond 2 %, PSNR $psnr dB"
        count 0
    else
        echo "FAIL: the page's last frame differs from the Linux program's: $beyond pixels beyond 2 %, PSNR $psnr dB"
        count 1
    fi
else
    echo "FAIL: no last frame to compare: $(tail -n 3 "$log/linux-last.txt" 2>/dev/null)"
    count 1
fi

# A recording made in the page replays on Linux with every checksum holding.
if [ -f "$log/page/page.nrec" ]; then
    mkdir -p "$log/page-check/Resources"
    cp "$linux_build/Resources/objects.txt" "$linux_build/Resources/skybox-clouds.bmp" "$log/page-check/Resources/"
    cp "$log/page/page.nrec" "$log/page-check/"
    said=$(cd "$log/page-check" && env -u DISPLAY "$root/$linux_build/nimbrel" --replay page.nrec --check 2>&1)
    if [ $? -eq 0 ] && grep -qE '^Replayed [1-9][0-9]* frames$' <<<"$said"; then
        echo "ok   a recording made in the page passes --check on Linux: \"$said\""
        count 0
    else
        echo "FAIL: the page's recording on Linux: $said"
        count 1
    fi
else
    echo "FAIL: the page made no recording to check"
    count 1
fi

summary
[ "$failed" -eq 0 ]
