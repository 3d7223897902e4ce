#!/usr/bin/env bash
# Cross-builds Nimbrel for 64-bit Windows into build-windows/ (the libraries it needs first, once,
# see build-deps.sh) and packs the program, its console front-end, its data, a short README and
# the licences into
# dist/nimbrel-VERSION-windows-x86_64.zip. Prints the zip's path on the last line.
# Usage: scripts/windows/build.sh [JOBS]   (BUILD_WINDOWS names another build folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
jobs=${1:-$(nproc)}
build=${BUILD_WINDOWS:-build-windows}

started=$(date +%s)
deps=$(bash scripts/windows/build-deps.sh "$jobs" | tee /dev/stderr | tail -n 1)
deps_done=$(date +%s)
echo "Windows libraries ready in $((deps_done - started)) s: $deps"

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DNIMBREL_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DNIMBREL_WERROR=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs"
echo "Cross-built in $(($(date +%s) - deps_done)) s"

version=$(grep -rhoE 'PROGRAM_VERSION = "[^"]+"' src | head -n 1 | sed -E 's/.*"(.*)"/\1/')
[ -n "$version" ] || { echo "build.sh: the program's version is not found in src/" >&2; exit 1; }
name=nimbrel-$version-windows-x86_64
stage=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/nimbrel/Resources"
x86_64-w64-mingw32-strip -o "$stage/nimbrel/nimbrel.exe" "$build/nimbrel.exe"
x86_64-w64-mingw32-strip -o "$stage/nimbrel/nimbrel.com" "$build/nimbrel.com"
cp "$build/Resources/objects.txt" "$build/Resources/skybox-clouds.bmp" "$stage/nimbrel/Resources/"
# Windows' own editors and Explorer's preview want CRLF line ends.
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' scripts/windows/README.txt.in >"$stage/nimbrel/README.txt"
sed -e 's/$/\r/' "$build/LICENSES.txt" >"$stage/nimbrel/LICENSES.txt"
mkdir -p dist
rm -f "dist/$name.zip"
(cd "$stage" && cmake -E tar cf "$root/dist/$name.zip" --format=zip nimbrel)
echo "$root/dist/$name.zip"
