#!/usr/bin/env bash
# Compares the cost of a frame in two builds, side by side: the frame probe of each build draws and
# shows a deterministic run (fixed steps of 1/60 s) in each version, alternately, several rounds,
# and the medians of wall time, of the program thread's CPU time and of the whole process's CPU
# time (llvmpipe's threads included) per frame are printed with their ratios, B over A. The CPU
# times hold up on a busy machine, where the wall time does not.
# Usage: compare-frame-cost.sh BUILD_A BUILD_B [ROUNDS] [FRAMES] [SIZE]   (LP_NUM_THREADS is passed on;
# SIZE is the window's WxH, 800x600 by default)
set -euo pipefail
# A private X server for each run of the probes.
with_display=(bash "$(cd "$(dirname "$0")/../.." && pwd)/tests/support/with-display.sh" 1920x1080x24)
a=$(cd "$1" && pwd)
b=$(cd "$2" && pwd)
rounds=${3:-3}
frames=${4:-150}
size=${5:-800x600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/rounds.sh" <<'INNER'
set -euo pipefail
for _ in $(seq "$3"); do
    for side in A B; do
        dir=$1
        [ "$side" = B ] && dir=$2
        (cd "$dir" && bench/nimbrel_frame_probe --size "$5" --time "$4" 2>/dev/null) | awk -v side="$side" '$2 == "wall_ms" {print side, $0}'
    done
done
INNER
"${with_display[@]}" bash "$work/rounds.sh" "$a" "$b" "$rounds" "$frames" "$size" >"$work/readings"

awk '
    { key = $2; wall[$1, key, ++n[$1, key]] = $4; thread[$1, key, n[$1, key]] = $6; proc[$1, key, n[$1, key]] = $8 }
    function median(arr, side, key, count,    i, j, t, v) {
        for (i = 1; i <= count; i++) v[i] = arr[side, key, i]
        for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
    }
    END {
        printf "%-8s %27s %27s %27s\n", "version", "wall ms (A, B, B/A)", "thread CPU ms (A, B, B/A)", "process CPU ms (A, B, B/A)"
        for (v = 1; v <= 3; v++) {
            key = "v" v
            wa = median(wall, "A", key, n["A", key]); wb = median(wall, "B", key, n["B", key])
            ta = median(thread, "A", key, n["A", key]); tb = median(thread, "B", key, n["B", key])
            pa = median(proc, "A", key, n["A", key]); pb = median(proc, "B", key, n["B", key])
            printf "%-8s %8.2f %8.2f %8.2f  %8.2f %8.2f %8.2f  %8.2f %8.2f %8.2f\n", key, wa, wb, wb / wa, ta, tb, tb / ta, pa, pb, pb / pa
        }
    }' "$work/readings"
