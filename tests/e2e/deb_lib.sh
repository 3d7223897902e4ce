# Shared by the checks of the Debian package that deb_build.sh makes: finds the package and
# unpacks it (its files and its control files) into a scratch root of the test's own, as dpkg
# would install it there. Sets DEB (the package), DEB_ROOT and DEB_CONTROL. Sourced after lib.sh.
: "${NIMBREL_BUILD:?NIMBREL_BUILD must name the build folder}"
mapfile -t debs < <(find "$NIMBREL_BUILD/deb/dist" -maxdepth 1 -name 'nimbrel_*.deb' 2>/dev/null)
[ ${#debs[@]} -eq 1 ] || fail "not one package in $NIMBREL_BUILD/deb/dist (deb_build.sh makes it): ${debs[*]:-none}"
DEB=${debs[0]}
DEB_ROOT=$(cd "$E2E_TMP" && pwd -P)/root
DEB_CONTROL=$E2E_TMP/control
dpkg-deb -x "$DEB" "$DEB_ROOT" || fail "dpkg-deb cannot unpack $DEB"
dpkg-deb -e "$DEB" "$DEB_CONTROL" || fail "dpkg-deb cannot unpack the control files of $DEB"
