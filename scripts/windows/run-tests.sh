#!/usr/bin/env bash
# Builds the Windows program (as make windows does) and runs its tests under wine: the unit and
# GL tests of the cross-built libraries (ctest in build-windows, on a private X server), the
# frame step traced frame by frame on Linux and on Windows, and the whole program under wine
# (tests/e2e/windows.sh). Every stage runs even when an earlier one fails; the last line sums
# them up as ctest does, and the exit status is non-zero when anything failed.
# Usage: scripts/windows/run-tests.sh   (BUILD names the Linux build folder, build by default)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}
linux_build=${BUILD:-build}
windows_build=${BUILD_WINDOWS:-build-windows}
log=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-windows-tests.XXXXXX")
trap 'rm -rf "$log"' EXIT
wine_runner="bash $root/scripts/windows/wine.sh $root/$windows_build/wineprefix"

. "$root/scripts/stage-counts.sh"

echo "== the Windows build"
bash scripts/windows/install-deps.sh
started=$(date +%s)
if ! bash scripts/windows/build.sh "$jobs" >"$log/build.txt" 2>&1; then
    tail -n 40 "$log/build.txt"
    failed=$((failed + 1))
    summary
    exit 1
fi
grep -E "^(Built|Windows libraries|Cross-built)" "$log/build.txt"
zip=$(tail -n 1 "$log/build.txt")
echo "Wrote $zip ($(stat -c %s "$zip") bytes) in $(($(date +%s) - started)) s"
echo "The program imports: $(x86_64-w64-mingw32-objdump -p "$windows_build/nimbrel.exe" |
    sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"

# The Linux side of the comparisons, configured as the Makefile configures it.
[ -f "$linux_build/CMakeCache.txt" ] ||
    cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_WERROR=ON >/dev/null
cmake --build "$linux_build" -j "$jobs" --target nimbrel nimbrel_resources step_trace e2e_probe send_wm_delete >"$log/linux.txt" 2>&1 ||
    { tail -n 20 "$log/linux.txt"; echo "the Linux build for the comparisons failed"; }

echo "== unit and GL tests under wine ($windows_build)"
# Left out under wine: the cases that run ImageMagick from inside the test (a Linux peer that a
# Windows program cannot start); death tests whose exact message the freeglut warning "CreateDC
# failed", which wine's display driver brings at every GLUT start, precedes; and a death test whose
# expected text needs POSIX regular expressions, where GoogleTest on Windows has only simple ones.
excluded='TextureGlPainted|SkyBoxDeathTest|FrameRateOptionDeathTest'
# A test under wine is run a second time when its first run fails: about once in six full runs one
# GL test's wine process was killed ("Subprocess killed") with no failure of its own, and it passed
# in every repeat. A test that fails twice still fails the run.
bash tests/support/with-display.sh 1920x1080x24 \
    ctest --test-dir "$windows_build" -j "$jobs" -E "$excluded" --repeat until-pass:2 --output-on-failure \
    >"$log/ctest.txt" 2>&1
ctest_status=$?
summary_line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log/ctest.txt" | tail -n 1)
if [ -n "$summary_line" ]; then
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary_line")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary_line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    [ "$ctest_status" -eq 0 ] || grep -E '\*\*\*|Failure|FAILED' "$log/ctest.txt" | head -n 40
    echo "$summary_line"
else
    tail -n 30 "$log/ctest.txt"
    failed=$((failed + 1))
fi

echo "== the frame step on Linux and on Windows"
frames=20000
"$linux_build/tests/step_trace" Resources/objects.txt "$frames" >"$log/trace-linux.txt" 2>&1
$wine_runner "$windows_build/tests/step_trace.exe" Resources/objects.txt "$frames" 2>&1 | tr -d '\r' >"$log/trace-windows.txt"
if cmp -s "$log/trace-linux.txt" "$log/trace-windows.txt" && [ -s "$log/trace-linux.txt" ]; then
    echo "ok   $frames frames and every traced function agree bit for bit"
    count 0
else
    echo "FAIL: the step traces part:"
    diff "$log/trace-linux.txt" "$log/trace-windows.txt" | head -n 4 | cut -c 1-400
    count 1
fi

echo "== Ctrl-C in a console"
# Wine delivers SIGINT to a console program as the console's Ctrl-C event, which the program's
# handler takes (the probe installs it as the program does; wine gives a windowed program none).
$wine_runner "$windows_build/tests/end_request_probe.exe" >"$log/probe.txt" 2>&1 &
probe=$!
for ((i = 0; i < 100; ++i)); do
    grep -q ready "$log/probe.txt" 2>/dev/null && break
    sleep 0.1
done
kill -INT "$probe" 2>/dev/null
probe_status=0
wait "$probe" || probe_status=$?
if [ "$probe_status" -eq 0 ] && tr -d '\r' <"$log/probe.txt" | grep -qx 'ended by signal 2'; then
    echo "ok   Ctrl-C reaches the handler as SIGINT"
    count 0
else
    echo "FAIL: Ctrl-C did not reach the handler (status $probe_status): $(tr -d '\r' <"$log/probe.txt")"
    count 1
fi

echo "== the program under wine"
NIMBREL_LINUX="$root/$linux_build/nimbrel" NIMBREL_ZIP="$zip" WINE="$wine_runner" \
    NIMBREL_RESOURCES="$root/$linux_build/Resources" E2E_PROBE="$root/$linux_build/tests/e2e/e2e_probe" \
    E2E_WM_DELETE="$root/$linux_build/tests/e2e/send_wm_delete" \
    MESSAGE_BOX="$root/$windows_build/tests/message_box.exe" RESOURCE_PROBE="$root/$windows_build/tests/resource_probe.exe" \
    E2E_ARTIFACTS="$root/$windows_build/e2e-artifacts" bash tests/e2e/windows.sh 2>&1 |
    grep -vE '^ok   .*share|^[0-9]+ passed, [0-9]+ failed'
count "${PIPESTATUS[0]}"

summary
[ "$failed" -eq 0 ]
