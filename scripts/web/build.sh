#!/usr/bin/env bash
# Builds Nimbrel for the browser with Debian's emscripten into build-web/ (zlib and libpng first,
# once, see build-deps.sh) and writes the page into dist/web/.
# Usage: scripts/web/build.sh [JOBS]   (BUILD_WEB names another build folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
jobs=${1:-$(nproc)}
build=${BUILD_WEB:-build-web}
. scripts/web/env.sh

started=$(date +%s)
deps=$(bash scripts/web/build-deps.sh "$jobs" | tee /dev/stderr | tail -n 1)
deps_done=$(date +%s)
echo "Browser libraries ready in $((deps_done - started)) s: $deps"

# The data files the page reads are the ones the Linux build paints (the sky) and copies.
linux_build=${BUILD:-build}
[ -f "$linux_build/CMakeCache.txt" ] ||
    cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_TESTS_OPTIONAL=ON >/dev/null
cmake --build "$linux_build" -j "$jobs" --target nimbrel_resources >/dev/null

emcmake cmake -S . -B "$build" -DNIMBREL_WEB_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DNIMBREL_WERROR=ON \
    ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs" --target step_trace nimbrel nimbrel_node
echo "Built for the browser in $(($(date +%s) - deps_done)) s"

# The page: index.html and its script, the program, and the data it fetches beside it when served.
out=dist/web
rm -rf "$out"
mkdir -p "$out/Resources"
cp src/app/window/web/page/index.html src/app/window/web/page/page.js "$build/nimbrel.js" "$build/nimbrel.wasm" "$out/"
cp "$linux_build/Resources/objects.txt" "$linux_build/Resources/skybox-clouds.bmp" "$out/Resources/"
# The same wasm and data in one script, which the page loads only when opened from a file.
python3 scripts/web/embed.py "$out/nimbrel-file.js" "$out" nimbrel.wasm Resources/objects.txt Resources/skybox-clouds.bmp
echo "Wrote $out: $(du -sb "$out" | cut -f1) bytes ($(stat -c %s "$out/nimbrel.wasm") of them the program's wasm," \
    "$(stat -c %s "$out/nimbrel-file.js") the script of the page opened from a file)"
