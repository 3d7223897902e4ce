#!/usr/bin/env bash
# lintian on the Debian package (deb_build.sh makes it): no error and no warning, and every
# override the package carries still matches a hint (an override left over from a fixed hint is
# a fault of its own). The info hints are printed, not failed on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/deb_lib.sh"

echo "== lintian $(basename "$DEB")"
started=$(date +%s%N)
status=0
# The hints are judged by their lines: with --show-overrides lintian counts an overridden warning
# in its exit status too (status 2), and shows it as "O:", an error or warning left as "E:" or "W:".
# Status 1 is lintian's own failure. lintian says that it runs as root, on standard error: that
# is the test machine's, not the package's.
lintian --display-info --show-overrides --tag-display-limit 0 "$DEB" \
    >"$E2E_TMP/lintian.txt" 2>"$E2E_TMP/lintian-errors.txt" || status=$?
sed 's/^/     /' "$E2E_TMP/lintian.txt"
echo "     (in $((($(date +%s%N) - started) / 1000000)) ms)"
grep -v 'running with root privileges is not recommended' "$E2E_TMP/lintian-errors.txt" >&2 || true
[ "$status" -eq 0 ] || [ "$status" -eq 2 ] || fail "lintian failed (status $status)"
! grep -Eq '^[EW]: ' "$E2E_TMP/lintian.txt" || fail "lintian reports errors or warnings"
! grep -Eq ' (unused|mismatched)-override ' "$E2E_TMP/lintian.txt" || fail "an override matches nothing"
grep -q '^O: nimbrel: initial-upload-closes-no-bugs ' "$E2E_TMP/lintian.txt" ||
    fail "the override of initial-upload-closes-no-bugs is not shown as used"
echo "ok   lintian reports no error and no warning, and the one override is used"
