#!/usr/bin/env bash
# Builds the browser version (as make web does) and runs its tests: the frame step traced in
# WebAssembly under node and compared line for line with the Linux build's trace. Every stage runs
# even when an earlier one fails; the last line sums them up as ctest does, and the exit status is
# non-zero when anything failed.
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

summary
[ "$failed" -eq 0 ]
