#!/usr/bin/env bash
# Table rows for scenes of many obstacles: 10, 100, 1,000 and 10,000 spheres spread over the board
# at random heights (make-obstacles.sh), each drawn by the frame probe at 800x600 in version 3 with
# llvmpipe on 2 threads, pinned to two cores, alternately with the baseline build in the same run:
# frames per second and CPU per frame of the whole process, the fragments shaded and passing the
# depth test (per window pixel) and the primitives sent, medians of ROUNDS runs (5 by default);
# then 10,000 spheres in the far view (the whole crowd in sight, at the start) and in the close view.
# Usage: obstacle-rows.sh BUILD_DIR [BASELINE_BUILD_DIR]   (needs an X display; BENCH_CORES picks
# the two cores, 12-13 by default). The baseline's frame probe must read --objects: build it with
# build-baseline.sh. Without a baseline the build is measured beside itself.
set -euo pipefail
build=$(cd "$1" && pwd)
baseline=$(cd "${2:-${BENCH_BASELINE:-$1}}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
rounds=${OBSTACLE_ROUNDS:-5}
cores=${BENCH_CORES:-12-13}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

row() { printf '| %s | %s | %s | %s | %s | %s |\n' "$@"; }
log() { echo "[$(date +%T)] $*" >&2; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print -1; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

# One run: "layers passed primitives wall_ms process_cpu_ms"; further arguments go to the probe.
measure() {
    local dir=$1 file=$2 frames=$3
    shift 3
    (cd "$dir" && LP_NUM_THREADS=2 taskset -c "$cores" bench/nimbrel_frame_probe --size 800x600 \
        --objects "$file" --version 3 --time "$frames" "$@" 2>/dev/null) |
        awk '$2 == "layers" {l = $3; p = $5; n = $7} $2 == "wall_ms" {w = $3; c = $7} END {print l, p, n, w, c}'
}

cell() {
    awk -v w="$1" -v c="$2" -v l="$3" -v p="$4" -v n="$5" 'BEGIN {
        if (w <= 0) { print "n/a"; exit }
        printf "%.1f fps (wall %.1f ms), CPU %.1f ms; shaded %.2f, passing %.2f; %.0fk primitives", 1000 / w, w, c, l, p, n / 1000 }'
}

# One row: ROUNDS runs of each build, alternately, of the scene in FILE, FRAMES timed frames each.
# Usage: scene_row LABEL FILE FRAMES AIM_FPS [PROBE_ARGUMENTS...] (AIM_FPS "-" for no aim).
scene_row() {
    local label=$1 file=$2 frames=$3 aim_fps=$4
    shift 4
    : >"$work/A" && : >"$work/B"
    for _ in $(seq "$rounds"); do
        measure "$baseline" "$file" "$frames" "$@" >>"$work/A"
        measure "$build" "$file" "$frames" "$@" >>"$work/B"
    done
    log "$label, before:"$'\n'"$(cat "$work/A")"$'\n'"ours:"$'\n'"$(cat "$work/B")"
    col() { awk -v c="$2" '{print $c}' "$work/$1" | median; }
    local wa wb ca cb ours before ratio aim="–" met="–"
    wa=$(col A 4) wb=$(col B 4) ca=$(col A 5) cb=$(col B 5)
    ours=$(cell "$wb" "$cb" "$(col B 1)" "$(col B 2)" "$(col B 3)")
    before=$(cell "$wa" "$ca" "$(col A 1)" "$(col A 2)" "$(col A 3)")
    ratio=$(awk -v a="$ca" -v b="$cb" 'BEGIN {if (a <= 0 || b <= 0) print "n/a"; else printf "%.2f", b / a}')
    if [ "$aim_fps" != - ]; then
        aim="≥ $aim_fps fps"
        met=$(awk -v w="$wb" -v f="$aim_fps" 'BEGIN {print (w > 0 && 1000 / w >= f) ? "yes" : "no"}')
    fi
    row "$label" "$ours" "before: $before" "$ratio" "$aim" "$met"
}

for count in 10 100 1000 10000; do
    file="$work/spheres-$count.txt"
    bash "$here/make-obstacles.sh" "$count" >"$file"
    frames=$((2000 / count))
    [ "$frames" -lt 6 ] && frames=6
    [ "$frames" -gt 200 ] && frames=200
    aim=-
    [ "$count" = 1000 ] && aim=30
    [ "$count" = 10000 ] && aim=5
    scene_row "$(printf "%'d" "$count" 2>/dev/null || echo "$count") spheres, 800×600, version 3, 2 threads: FPS, CPU per frame, fragments" \
        "$file" "$frames" "$aim"
done

# The far view of 10,000 spheres, the whole crowd in sight just after the start (the camera let
# close in for 10 frames only), and the close view once the camera has closed in (400 frames).
scene_row "10,000 spheres, far view (warm-up 10 frames), 800×600, version 3, 2 threads" \
    "$work/spheres-10000.txt" 8 5 --warmup 10
scene_row "10,000 spheres, close view (warm-up 400 frames), 800×600, version 3, 2 threads" \
    "$work/spheres-10000.txt" 8 - --warmup 400
