#!/usr/bin/env bash
# Runs every test under a virtual X display: the normal build, then the sanitizer build, then
# each fuzzer for a short bounded time, then the Windows build under wine, then the browser build.
# Every stage runs even when an earlier one fails; the last line sums them up, and the exit status
# is non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Each tree's tests share one private X server (the e2e tests start their own besides).
display="bash tests/support/with-display.sh 1920x1080x24"
log=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-tests.XXXXXX")
trap 'rm -rf "$log"' EXIT

passed=0
failed=0
status=0

# The versions of the peers the tests compare with, first, so that a failure on a new machine
# can be traced to a peer that changed.
bash scripts/peer-versions.sh

# Adds the counts of a ctest run to the totals (and counts a run that gave none as one failure).
count_ctest() {
    local summary total bad
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1)
    if [ -z "$summary" ]; then
        failed=$((failed + 1))
        return
    fi
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
}

for tree in build build-asan; do
    if [ "$tree" = build ]; then
        echo "== tests ($tree)"
    else
        echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer ($tree)"
    fi
    $display ctest --test-dir "$tree" -j "$jobs" --output-on-failure 2>&1 | tee "$log/$tree.log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    count_ctest "$log/$tree.log"
done

if [ -x scripts/run-fuzzers.sh ]; then
    echo "== fuzzers"
    scripts/run-fuzzers.sh "${FUZZ_SECONDS:-30}" 2>&1 | tee "$log/fuzz.log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    passed=$((passed + $(grep -c '^fuzz_[a-z]*: ok' "$log/fuzz.log")))
    failed=$((failed + $(grep -c '^fuzz_[a-z]*: FAILED' "$log/fuzz.log")))
    # The fuzzers are built only now: the check that they link no GL runs once they are there.
    ctest --test-dir build -R '^sim\.fuzzers_link_no_gl$' --output-on-failure 2>&1 | tee "$log/fuzz-links.log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    count_ctest "$log/fuzz-links.log"
fi

# The Windows program, cross-built with mingw-w64, and its tests under wine.
echo "== the Windows build under wine"
BUILD=build bash scripts/windows/run-tests.sh 2>&1 | tee "$log/windows.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
count_ctest "$log/windows.log"

# The browser build, its simulation under node and its page in headless chromium.
echo "== the browser build"
BUILD=build bash tests/web/run-tests.sh 2>&1 | tee "$log/web.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
count_ctest "$log/web.log"

[ "$failed" -eq 0 ] || status=1
echo
echo "Tests: $passed passed, $failed failed"
exit "$status"
