#!/usr/bin/env bash
# The baseline procedure of docs/PERFORMANCE.md builds an earlier tree with today's frame probe:
# bench/scripts/build-baseline.sh a581c7a DIR, where the shell kept its display and screenshots in
# app/ and had no window of its own, builds, and its probe counts a frame. Skipped (77) in a clone
# without that commit (a shallow one).
# Usage: build_baseline_test.sh SOURCE_DIR
set -euo pipefail
top=$1
commit=a581c7a
if ! git -C "$top" cat-file -e "$commit^{commit}" 2>/dev/null; then
    echo "SKIP: this clone does not hold commit $commit"
    exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-baseline.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
build=$(JOBS=${JOBS:-2} bash "$top/bench/scripts/build-baseline.sh" "$commit" "$scratch/tree")
[ "$build" = "$scratch/tree/build-bench" ] || { echo "FAIL: the script named $build as the build"; exit 1; }
[ "$(git -C "$scratch/tree" rev-parse --short=7 HEAD)" = "$commit" ] || { echo "FAIL: not built at $commit"; exit 1; }
# A tiny frame, one warm-up frame, one version: the probe runs and counts.
out=$(cd "$build" && LP_NUM_THREADS=1 bench/nimbrel_frame_probe --size 64x48 --warmup 1 --version 1 2>/dev/null)
grep -Eq '^v1 layers [0-9.]+ passed [0-9.]+ primitives [0-9]+$' <<<"$out" ||
    { echo "FAIL: the baseline's probe printed: $out"; exit 1; }
echo "ok   the baseline of $commit builds with today's probe, which counts a frame: $(grep '^v1' <<<"$out")"
