#!/usr/bin/env bash
# Builds the Debian package dist/nimbrel_VERSION-REVISION_ARCH.deb, without root: a clean build in
# build-deb/ for the prefix /usr with Debian's hardening flags (dpkg-buildflags), installed into a
# staging tree, the program stripped (its debug information kept beside the build as
# build-deb/nimbrel.debug, out of the package), the manual page and changelog compressed, the
# copyright file written, Depends computed from the program by dpkg-shlibdeps and the control file
# by dpkg-gencontrol. Prints the package's path on the last line.
# Usage: scripts/deb/build.sh [JOBS]   (BUILD_DEB names another build folder, DIST another
# folder for the package)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
jobs=${1:-$(nproc)}
build=${BUILD_DEB:-build-deb}
dist=${DIST:-dist}
here=scripts/deb
umask 022

fail() {
    echo "deb/build.sh: $*" >&2
    exit 1
}

# The package's version is the program's, with the packaging's revision, both from the newest
# entry of the packaging's changelog, which must name the program's version.
version=$(grep -rhoE 'PROGRAM_VERSION = "[^"]+"' src | head -n 1 | sed -E 's/.*"(.*)"/\1/')
[ -n "$version" ] || fail "the program's version is not found in src/"
package_version=$(dpkg-parsechangelog -l "$here/changelog" -SVersion)
[ "${package_version%-*}" = "$version" ] ||
    fail "the newest entry of $here/changelog is $package_version, not of the program's version $version"
# The files' times in the package are those of that entry, so that one source gives one package.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$here/changelog" -STimestamp)
export SOURCE_DATE_EPOCH

echo "== building Nimbrel $version in $build with Debian's flags"
# Debian's flags in full, bind-now too; the C preprocessor's go with the C++ compiler's, as
# CMake reads only CXXFLAGS and LDFLAGS.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DNIMBREL_BUILD_TESTS=OFF -DNIMBREL_BUILD_BENCH=OFF >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; fail "configuring $build failed"; }
mv "$build.configure.log" "$build/configure.log"
cmake --build "$build" -j "$jobs"

# The staging tree, as dpkg-shlibdeps and dpkg-gencontrol expect it: debian/control and
# debian/changelog, and the package's files in debian/nimbrel.
work=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
cp "$here/control" "$here/changelog" "$work/debian/"
stage=$work/debian/nimbrel
DESTDIR=$stage cmake --install "$build" >"$work/install.log" || { cat "$work/install.log" >&2; fail "the install failed"; }

program=$stage/usr/bin/nimbrel
objcopy --only-keep-debug "$program" "$build/nimbrel.debug"
strip --remove-section=.comment --remove-section=.note "$program"
gzip -9n "$stage/usr/share/man/man6/nimbrel.6"
doc=$stage/usr/share/doc/nimbrel
mkdir -p "$doc"
# The copyright file carries every licence, the project's and the libraries': the licence files
# that the install puts beside it would say the same twice.
rm -f "$doc"/LICENSE*
gzip -9nc "$here/changelog" >"$doc/changelog.Debian.gz"
install -D -m 0644 "$here/lintian-overrides" "$stage/usr/share/lintian/overrides/nimbrel"

# dpkg-shlibdeps knows the package's tree by its DEBIAN folder.
mkdir -p "$stage/DEBIAN"
(cd "$work" && dpkg-shlibdeps -Tdebian/nimbrel.substvars debian/nimbrel/usr/bin/nimbrel) 2>"$work/shlibdeps.log" ||
    { cat "$work/shlibdeps.log" >&2; fail "dpkg-shlibdeps failed"; }
# A warning of dpkg-shlibdeps (a library linked for nothing, a symbol not found) is a fault of
# the build: the package is not made.
[ ! -s "$work/shlibdeps.log" ] || { cat "$work/shlibdeps.log" >&2; fail "dpkg-shlibdeps warns"; }
depends=$(sed -n 's/^shlibs:Depends=//p' "$work/debian/nimbrel.substvars")
[ -n "$depends" ] || fail "dpkg-shlibdeps found no libraries"
# The packages named by Depends, without their versions; of alternatives, the first, which
# dpkg-shlibdeps found the library in (the others may be virtual).
mapfile -t libraries < <(tr ',' '\n' <<<"$depends" | sed -E 's/\|.*//; s/\(.*\)//; s/[[:space:]]//g' | grep . | sort -u)
bash "$here/copyright.sh" LICENSE "${libraries[@]}" >"$doc/copyright"

(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/md5sums"
(cd "$work" && dpkg-gencontrol -pnimbrel -Pdebian/nimbrel -Tdebian/nimbrel.substvars -fdebian/files) \
    2>"$work/gencontrol.log" || { cat "$work/gencontrol.log" >&2; fail "dpkg-gencontrol failed"; }
[ ! -s "$work/gencontrol.log" ] || { cat "$work/gencontrol.log" >&2; fail "dpkg-gencontrol warns"; }

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$dist/nimbrel_${package_version}_$arch.deb
mkdir -p "$dist"
rm -f "$dist"/nimbrel_*_"$arch".deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "Depends: $(dpkg-deb --field "$deb" Depends)"
echo "Wrote $deb ($(stat -c %s "$deb") bytes)"
echo "$(cd "$dist" && pwd)/$(basename "$deb")"
