# Sourced by the test stages that run beside ctest (scripts/windows/run-tests.sh,
# tests/web/run-tests.sh): their own pass and fail counts, and a closing line in ctest's words,
# which scripts/run-tests.sh adds to its totals.
passed=0
failed=0
# count STATUS: one more passed test for a status of 0, one more failed one for any other.
count() { if [ "$1" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi; }
# summary: "N% tests passed, F tests failed out of T", after a blank line.
summary() {
    local total=$((passed + failed)) percent=100
    [ "$total" -eq 0 ] || percent=$((passed * 100 / total))
    echo
    echo "$percent% tests passed, $failed tests failed out of $total"
}
