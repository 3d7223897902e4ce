#!/usr/bin/env bash
# Writes an objects file of N spheres spread over the board (x and y within 2400 units of its
# centre) at random heights (the centre 0 to 1500 units above the top), radii from 40 to 160,
# random turns and colours. The numbers come from a fixed generator (Park and Miller's minimal
# standard), so a count and a seed always give the same file, whatever awk runs it.
# Usage: make-obstacles.sh COUNT [SEED] > file
set -euo pipefail
count=${1:?usage: make-obstacles.sh COUNT [SEED]}
seed=${2:-12345}
awk -v n="$count" -v seed="$seed" '
    function next01() { state = (state * 16807) % 2147483647; return state / 2147483647 }
    BEGIN {
        state = seed
        print n
        for (i = 0; i < n; i++) {
            heading = int(360 * next01())
            x = -2400 + 4800 * next01()
            y = -2400 + 4800 * next01()
            z = 1500 * next01()
            r = 40 + 120 * next01()
            printf "SPHERE %d %.1f %.1f %.1f %.1f %.1f %.3f %.3f %.3f\n", heading, x, y, z, r, 2 * r,
                   next01(), next01(), next01()
        }
    }'
