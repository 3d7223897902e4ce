#!/usr/bin/env bash
# Checks that two builds draw the same pictures, pixel for pixel: each build's frame probe writes
# an early frame and one frame per version at 800x600 and at 1920x1080 (a deterministic run),
# and the files are compared byte for byte.
# Usage: compare-frames.sh BUILD_A BUILD_B   (each a build folder with bench/nimbrel_frame_probe)
set -euo pipefail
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
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/dump.sh" "$a" "$work/a"
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/dump.sh" "$b" "$work/b"

status=0
for f in "$work"/a/*.bmp; do
    name=$(basename "$f")
    if cmp -s "$f" "$work/b/$name"; then
        echo "same:    $name"
    else
        echo "DIFFERS: $name"
        status=1
    fi
done
exit $status
