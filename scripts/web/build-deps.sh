#!/usr/bin/env bash
# Builds zlib and libpng for the browser with emcc from Debian's own source packages (emscripten's
# ports cache is frozen, so -sUSE_ZLIB cannot fetch them). They are built once per version and
# compiler into a cache folder and reused after that; the folder's path is printed on the last line.
# Usage: scripts/web/build-deps.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${1:-$(nproc)}
. "$root/scripts/web/env.sh"
. "$root/scripts/source-packages.sh"

zlib_version=1.2.13
libpng_version=1.6.39
compiler_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
# Anything that changes the built libraries changes the folder's name.
key=zlib-$zlib_version-libpng-$libpng_version-emcc-$compiler_version-$(cat "$0" "$root/scripts/source-packages.sh" | sha256sum | cut -c1-12)
open_deps_cache "web build-deps" "${NIMBREL_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nimbrel/web-deps}" "$key"

echo "Fetching the source packages of zlib $zlib_version and libpng $libpng_version"
why=$(fetch_source_packages "$work/apt" "$log" zlib libpng1.6 2>&1) || fail "$why"
apt_dir=$work/apt
zlib_src=$(find "$apt_dir/sources" -maxdepth 1 -type d -name "zlib-$zlib_version*" | head -n 1)
libpng_src=$apt_dir/sources/libpng1.6-$libpng_version
[ -n "$zlib_src" ] || fail "Debian's zlib is no longer $zlib_version: $(ls "$apt_dir/sources")"
[ -d "$libpng_src" ] || fail "Debian's libpng is no longer $libpng_version: $(ls "$apt_dir/sources")"

web=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$staging" -DCMAKE_PREFIX_PATH="$staging"
     -DCMAKE_FIND_ROOT_PATH="$staging")

build() { # build NAME SOURCE [CMAKE OPTION ...]
    local name=$1 source=$2 t0
    shift 2
    t0=$(date +%s)
    emcmake cmake -S "$source" -B "$work/build-$name" "${web[@]}" "$@" >>"$log" 2>&1 || fail "$name: configure failed"
    cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1 || fail "$name: build failed"
    cmake --install "$work/build-$name" >>"$log" 2>&1 || fail "$name: install failed"
    echo "Built $name for the browser in $(($(date +%s) - t0)) s"
}

# zlib through its own configure script: Debian's source leaves out the Windows resource file
# that its CMake list names. Only the static library: the program links it whole into its wasm.
t0=$(date +%s)
(cd "$zlib_src" && emconfigure ./configure --static --prefix="$staging" >>"$log" 2>&1) || fail "zlib: configure failed"
emmake make -C "$zlib_src" -j "$jobs" libz.a >>"$log" 2>&1 || fail "zlib: build failed"
emmake make -C "$zlib_src" install >>"$log" 2>&1 || fail "zlib: install failed"
echo "Built zlib for the browser in $(($(date +%s) - t0)) s"
build libpng "$libpng_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_ROOT="$staging" -DZLIB_LIBRARY="$staging/lib/libz.a" -DZLIB_INCLUDE_DIR="$staging/include"

rm -rf "$prefix"
mv "$staging" "$prefix"
touch "$prefix/.complete"
echo "Browser libraries built in $(($(date +%s) - started)) s"
echo "$prefix"
