#!/usr/bin/env bash
# Cross-builds the libraries that Debian carries for Linux but not for mingw-w64: freeglut and
# libpng from Debian's own source packages, GoogleTest from /usr/src/googletest. They are built
# once per version and compiler into a cache folder and reused after that; the folder's path is
# printed on the last line.
# Usage: scripts/windows/build-deps.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${1:-$(nproc)}
. "$root/scripts/source-packages.sh"

freeglut_version=3.4.0
libpng_version=1.6.39
gtest_version=$(sed -n 's/^Version: //p' <(dpkg-query -s googletest 2>/dev/null || dpkg-query -s libgtest-dev))
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
# Anything that changes the built libraries changes the folder's name.
key=freeglut-$freeglut_version-libpng-$libpng_version-gtest-$gtest_version-gcc-$compiler_version
key=$key-$(cat "$toolchain" "$0" "$root/scripts/source-packages.sh" | sha256sum | cut -c1-12)
open_deps_cache "build-deps" "${NIMBREL_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nimbrel/windows-deps}" "$key"

echo "Fetching the source packages of freeglut $freeglut_version and libpng $libpng_version"
why=$(fetch_source_packages "$work/apt" "$log" freeglut libpng1.6 2>&1) || fail "$why"
apt_dir=$work/apt
freeglut_src=$apt_dir/sources/freeglut-$freeglut_version
libpng_src=$apt_dir/sources/libpng1.6-$libpng_version
[ -d "$freeglut_src" ] || fail "Debian's freeglut is no longer $freeglut_version: $(ls "$apt_dir/sources")"
[ -d "$libpng_src" ] || fail "Debian's libpng is no longer $libpng_version: $(ls "$apt_dir/sources")"

cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$staging"
       -DCMAKE_PREFIX_PATH="$staging")

build() { # build NAME SOURCE [CMAKE OPTION ...]
    local name=$1 source=$2 t0
    shift 2
    t0=$(date +%s)
    cmake -S "$source" -B "$work/build-$name" "${cross[@]}" "$@" >>"$log" 2>&1 || fail "$name: configure failed"
    cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1 || fail "$name: build failed"
    cmake --install "$work/build-$name" >>"$log" 2>&1 || fail "$name: install failed"
    echo "Built $name for Windows in $(($(date +%s) - t0)) s"
}

build freeglut "$freeglut_src" -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
    -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF
build libpng "$libpng_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON

rm -rf "$prefix"
mv "$staging" "$prefix"
touch "$prefix/.complete"
echo "Windows libraries built in $(($(date +%s) - started)) s"
echo "$prefix"
