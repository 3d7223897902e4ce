#!/usr/bin/env bash
# Prints the versions of the programs and libraries that the tests run against or compare with, so
# that a failure on a new machine can be traced to a peer that changed under the tests (a security
# update of ImageMagick, a new Mesa). Each line is the Debian package and its exact version, and the
# renderer that GL reaches on a private X server.
set -uo pipefail
cd "$(dirname "$0")/.."

echo "== peers the tests use"
for p in imagemagick-6.q16 netpbm libgl1-mesa-dri libglu1-mesa libglut3.12 openbox xvfb xdotool wine64 \
         g++-mingw-w64-x86-64-posix; do
    version=$(dpkg-query -W -f='${Version}' "$p" 2>/dev/null) || version="(not installed)"
    printf '  %-28s %s\n' "$p" "${version:-(not installed)}"
done
renderer=$(bash tests/support/with-display.sh 64x64x24 glxinfo -B 2>/dev/null |
    sed -n -e 's/^ *OpenGL renderer string: //p' -e 's/^ *OpenGL version string: /GL /p' | paste -sd ' ' -)
printf '  %-28s %s\n' "GL renderer" "${renderer:-(no answer from glxinfo)}"
