#!/usr/bin/env bash
# The measurements of the running program, made under an X display (run-bench.sh starts Xvfb):
# the layers of fill in one frame, start-up to the first frame, the frame rate of each version at
# 800x600 and at 1920x1080 (full screen) read from the window title, the fill-rate probe with the
# same layers at the same sizes, and glxgears as the machine's reference; each with llvmpipe
# limited to 2 threads and with all threads.
# Usage: gl-bench.sh BUILD_DIR OUT_DIR. Table rows go to standard output, a log to standard error.
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(cd "$2" && pwd)
probe="$build/bench/nimbrel_fill_probe"
startup="$build/bench/nimbrel_startup_probe"
frames="$build/bench/nimbrel_frame_probe"
# The program runs in the build folder, whose Resources/ holds the default data files.
program="$build/nimbrel"
[ -x "$program" ] || program="$build/src/nimbrel"
all_threads=$(nproc)
sizes="800x600 1920x1080"

log() { echo "[$(date +%T)] $*" >&2; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print -1; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
row() { printf '| %s | %s | %s | %s | %s | %s |\n' "$@"; }
fps_cell() { awk -v f="$1" 'BEGIN {if (f <= 0) print "n/a"; else printf "%.1f fps (%.2f ms)", f, 1000 / f}'; }
# Our frame time over the probe's, from the two rates.
frame_ratio() { awk -v ours="$1" -v peer="$2" 'BEGIN {if (ours <= 0 || peer <= 0) print "n/a"; else printf "%.2f", peer / ours}'; }
threads_label() { if [ "$1" = all ]; then echo "all ($all_threads) threads"; else echo "$1 threads"; fi; }

# The env arguments that set llvmpipe's thread count ("all" leaves Mesa's default, one per CPU).
env_for() { if [ "$1" = all ]; then echo "-u LP_NUM_THREADS"; else echo "LP_NUM_THREADS=$1"; fi; }
with_threads() {
    local threads=$1
    shift
    # shellcheck disable=SC2046 # the words of env_for are separate arguments
    env $(env_for "$threads") "$@"
}

title_fps() { xdotool getwindowname "$1" 2>/dev/null | sed -n 's/.*(FPS: \([0-9.]*\)).*/\1/p'; }

# The rate shown once the title's average (the last 99 frame intervals) holds only frames drawn
# since the last key: wait about 100 frames at the rate seen before it, then take the median of
# three readings (the title changes at most ten times a second).
settled_fps() {
    local wid=$1 before=$2 readings=()
    sleep "$(awk -v f="$before" 'BEGIN {w = 0.3 + 100 / (f > 5 ? f : 5); print (w > 10 ? 10 : w)}')"
    for _ in 1 2 3; do
        readings+=("$(title_fps "$wid")")
        sleep 0.15
    done
    printf '%s\n' "${readings[@]}" | grep . | median
}

glxinfo -B 2>/dev/null | sed -n 's/^OpenGL renderer string: //p; s/^OpenGL version string: //p' >"$out/renderer.txt" || true

# --- Layers of fill in one frame of each version, measured in the program's own drawing.
declare -A layers=()
for size in $sizes; do
    while read -r version _ count _; do
        layers[$size,${version#v}]=$count
    done < <(cd "$build" && "$frames" --size "$size" 2>/dev/null | grep '^v')
    log "layers at $size: v1 ${layers[$size,1]:-?} v2 ${layers[$size,2]:-?} v3 ${layers[$size,3]:-?}"
done

# --- Start-up: three runs of the program and three of a bare GLUT window, the floor.
for threads in 2 all; do
    ours_ms=() floor_ms=()
    for _ in 1 2 3; do
        ours_ms+=("$(with_threads "$threads" "$startup" --dir "$build" -- "$program" | awk '{print $4}' || true)")
        floor_ms+=("$(with_threads "$threads" "$startup" --frame-only -- "$probe" --hold | awk '{print $4}' || true)")
    done
    o=$(printf '%s\n' "${ours_ms[@]}" | median)
    f=$(printf '%s\n' "${floor_ms[@]}" | median)
    log "start-up ($threads threads): ours ${ours_ms[*]} ms, bare GLUT window ${floor_ms[*]} ms"
    row "Start-up to the first frame, default data, $(threads_label "$threads")" "$o ms" \
        "bare GLUT window: $f ms" \
        "$(awk -v o="$o" -v f="$f" 'BEGIN {if (o <= 0 || f <= 0) print "n/a"; else printf "%.2f", o / f}')" "–" "–"
done

# --- Frame rates of the program, each beside the probe with the same layers, per thread count.
# The probe runs right after each reading while the program is stopped (SIGSTOP), so that the two
# are measured seconds apart on a machine whose load drifts; the stop is long gone from the
# title's average by the next reading, which waits 100 frames again.
# The program draws unpaced (--fps 0): the figures are what the machine can draw, not the cap.
for threads in 2 all; do
    # shellcheck disable=SC2046
    (cd "$build" && exec env $(env_for "$threads") "$program" --fps 0 >/dev/null 2>>"$out/nimbrel-stderr.log") &
    pid=$!
    wid=$(timeout 30 xdotool search --sync --name 'FPS' | head -1 || true)
    if [ -n "$wid" ]; then
        # Warm-up in version 3: the camera zooms in from four times its distance and the balloon
        # comes to rest on its tile within about 250 frames.
        sleep "$(awk -v f="$(title_fps "$wid")" 'BEGIN {w = 250 / (f > 25 ? f : 25); print (w < 3 ? 3 : w)}')"
    else
        log "no window with FPS in its title appeared ($threads threads); see $out/nimbrel-stderr.log"
    fi
    for size in $sizes; do
        if [ -n "$wid" ] && [ "$size" = 1920x1080 ]; then
            xdotool key --window "$wid" f 2>/dev/null || true
            sleep 0.5
            log "after f the window is $(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')"
        fi
        for version in 1 2 3; do
            ours=-1
            if [ -n "$wid" ]; then
                before=$(title_fps "$wid")
                xdotool key --window "$wid" "$version" 2>/dev/null || true
                ours=$(settled_fps "$wid" "${before:-10}")
                kill -STOP "$pid" 2>/dev/null || true
            fi
            n=${layers[$size,$version]:-4}
            p=$(with_threads "$threads" "$probe" --size "$size" --layers "$n" --seconds 1 | awk '{print $2}' || true)
            kill -CONT "$pid" 2>/dev/null || true
            log "$size v$version ($threads threads): nimbrel $ours fps, probe with $n layers ${p:-none} fps"
            r=$(frame_ratio "$ours" "${p:--1}")
            aim="frame time ≤ 1.30 × probe"
            met=$(awk -v r="$r" 'BEGIN {print (r != "n/a" && r <= 1.30) ? "yes" : "no"}')
            if [ "$size" = 800x600 ] && [ "$threads" = 2 ]; then
                aim="≥ 60 fps, $aim"
                met=$(awk -v r="$r" -v f="$ours" 'BEGIN {print (r != "n/a" && r <= 1.30 && f >= 60) ? "yes" : "no"}')
            fi
            row "Frame rate ${size/x/×}, version $version, $(threads_label "$threads")" "$(fps_cell "$ours")" \
                "probe, $n layers: $(fps_cell "${p:--1}")" "$r" "$aim" "$met"
        done
    done
    if [ -n "$wid" ]; then
        xdotool key --window "$wid" q 2>/dev/null || true
        sleep 0.3
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    # The machine's reference: glxgears prints its rate after five seconds.
    gears=$(with_threads "$threads" timeout 5.8 glxgears -geometry 800x600 2>/dev/null |
        sed -n 's/.* = \([0-9.]*\) FPS.*/\1/p' | head -1 || true)
    log "glxgears 800x600 ($threads threads): ${gears:-none} fps"
    row "glxgears 800×600, the machine's reference, $(threads_label "$threads")" "$(fps_cell "${gears:--1}")" \
        "–" "–" "–" "–"
done
