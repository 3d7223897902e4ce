#!/usr/bin/env bash
# Builds the Debian package as make deb does (scripts/deb/build.sh), into a build folder and a
# package folder of this build tree's own, for the package's checks (deb_contents.sh,
# deb_lintian.sh, deb_run.sh) to share: deb/build/ and deb/dist/ of the build tree.
# Usage: deb_build.sh SOURCE-FOLDER
set -euo pipefail
source_dir=${1:?deb_build.sh needs the source folder}
: "${NIMBREL_BUILD:?NIMBREL_BUILD must name the build folder}"
started=$(date +%s)
rm -rf "$NIMBREL_BUILD/deb"
mkdir -p "$NIMBREL_BUILD/deb"
BUILD_DEB=$NIMBREL_BUILD/deb/build DIST=$NIMBREL_BUILD/deb/dist \
    bash "$source_dir/scripts/deb/build.sh" 4 >"$NIMBREL_BUILD/deb/build.log" 2>&1 || {
    tail -n 40 "$NIMBREL_BUILD/deb/build.log"
    echo "FAIL: the package was not built"
    exit 1
}
grep -E '^(Depends|Wrote) ' "$NIMBREL_BUILD/deb/build.log"
echo "ok   the package is built in $(($(date +%s) - started)) s"
