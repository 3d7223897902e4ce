#!/usr/bin/env bash
# Checks that two builds draw the same pictures, pixel for pixel: each build's frame probe writes
# an early frame and one frame per version at 800x600 and at 1920x1080 (a deterministic run),
# and ImageMagick compares the pixels of each pair, so that builds that save BMP and builds that
# save PNG can be compared too.
# Usage: compare-frames.sh BUILD_A BUILD_B   (each a build folder with bench/nimbrel_frame_probe)
set -euo pipefail
# A private X server for each run of the probes.
with_display=(bash "$(cd "$(dirname "$0")/../.." && pwd)/tests/support/with-display.sh" 1920x1080x24)
a=$(cd "$1" && pwd)
b=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/dump.sh" <<'INNER'
set -euo pipefail
for size in 800x600 1920x1080; do
    (cd "$1" && bench/nimbrel_frame_probe --size "$size" --dump "$2/$size" >/dev/null 2>&1)
done
INNER
mkdir -p "$work/a" "$work/b"
"${with_display[@]}" bash "$work/dump.sh" "$a" "$work/a"
"${with_display[@]}" bash "$work/dump.sh" "$b" "$work/b"

status=0
count=0
for f in "$work"/a/*.bmp "$work"/a/*.png; do
    [ -e "$f" ] || continue
    stem=$(basename "${f%.*}")
    other=$(ls "$work/b/$stem".bmp "$work/b/$stem".png 2>/dev/null | head -n 1 || true)
    count=$((count + 1))
    # Absolute error: the number of pixels that differ at all; "0" when the pictures are the same.
    if [ -n "$other" ] && [ "$(identify -format '%wx%h' "$f")" = "$(identify -format '%wx%h' "$other")" ] &&
        [ "$(compare -metric AE "$f" "$other" null: 2>&1)" = "0" ]; then
        echo "same:    $stem"
    else
        echo "DIFFERS: $stem"
        status=1
    fi
done
[ "$count" -gt 0 ] || { echo "no frames were written" >&2; exit 1; }
exit $status
