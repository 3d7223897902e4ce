#!/usr/bin/env bash
# Table rows for the cost of a frame: the fragments shaded beside those that pass the depth test at
# 800x600 and 1920x1080, and the frame probe's deterministic run timed at 64x48 (geometry-bound),
# 800x600 and 1920x1080 in each version, with llvmpipe on 2 threads and on all threads. With a
# second build (BENCH_BASELINE, or the second argument) each time is measured beside that build's,
# alternately in the same run (compare-frame-cost.sh), and the ratio is ours over it.
# Usage: frame-cost-rows.sh BUILD_DIR [BASELINE_BUILD_DIR]   (needs an X display for the layers)
set -euo pipefail
build=$(cd "$1" && pwd)
baseline=${2:-${BENCH_BASELINE:-}}
here=$(cd "$(dirname "$0")" && pwd)
rounds=${FRAME_COST_ROUNDS:-3}
all_threads=$(nproc)

row() { printf '| %s | %s | %s | %s | %s | %s |\n' "$@"; }
log() { echo "[$(date +%T)] $*" >&2; }

for size in 800x600 1920x1080; do
    (cd "$build" && bench/nimbrel_frame_probe --size "$size" 2>/dev/null) | while read -r version _ shaded _ passed _; do
        [[ $version =~ ^v[0-9]$ ]] || continue
        r=$(awk -v s="$shaded" -v p="$passed" 'BEGIN {printf "%.2f", s / p}')
        row "Fragments shaded per pixel, ${size/x/×}, version ${version#v}" "$shaded layers" \
            "passing the depth test: $passed layers" "$r" "≤ 1.25" \
            "$(awk -v r="$r" 'BEGIN {print r <= 1.25 ? "yes" : "no"}')"
    done
done

# Without a baseline the build is measured beside itself: the ratios then show the noise.
other=${baseline:-$build}
for threads in 2 all; do
    label="$threads threads"
    [ "$threads" = all ] && label="all ($all_threads) threads"
    for size in 64x48 800x600 1920x1080; do
        frames=200
        [ "$size" = 1920x1080 ] && frames=60
        if [ "$threads" = all ]; then
            table=$(env -u LP_NUM_THREADS bash "$here/compare-frame-cost.sh" "$other" "$build" "$rounds" "$frames" "$size")
        else
            table=$(LP_NUM_THREADS=$threads bash "$here/compare-frame-cost.sh" "$other" "$build" "$rounds" "$frames" "$size")
        fi
        log "frame cost $size, $label:"$'\n'"$table"
        echo "$table" | while read -r version wa wb _ _ _ _ pa pb pr; do
            [[ $version =~ ^v[0-9]$ ]] || continue
            v=${version#v}
            aim="–"
            met="–"
            if [ "$size" = 64x48 ] && [ -n "$baseline" ]; then
                limit=0.33
                [ "$v" = 1 ] && limit=0.50
                aim="≤ $limit × before"
                met=$(awk -v r="$pr" -v l="$limit" 'BEGIN {print r <= l ? "yes" : "no"}')
            fi
            if [ "$size" = 1920x1080 ] && [ "$threads" = 2 ] && [ "$v" = 3 ]; then
                aim="≥ 60 fps (wall ≤ 16.7 ms)"
                met=$(awk -v w="$wb" 'BEGIN {print w <= 16.7 ? "yes" : "no"}')
            fi
            peer="before: $pa ms (wall $wa ms)"
            [ -z "$baseline" ] && peer="the same build again: $pa ms"
            row "Frame cost ${size/x/×}, version $v, $label: CPU of the whole process" \
                "$pb ms (wall $wb ms)" "$peer" "$pr" "$aim" "$met"
        done
    done
done
