#!/usr/bin/env bash
# A frame cap below 10 frames a second changes only how often the scene is drawn, not how fast it
# moves: a run at --fps 2 shows, at each half second of its recording, the picture that a run at
# --fps 60 shows then (each half-second frame is taken in sub-steps of 0.1 s, not cut to 0.1 s,
# which moved the balloon at a fifth of real time). In version 1, with no key pressed, the balloon
# falls from its start and lands after about 4 s; the camera, which looks at it, tilts down with
# it. Each run's recording (6 s, of which at least 5 after the start-up) is replayed into frames, 60 a second, and the frames at the ends of the
# half-second frames of the run at --fps 2 are compared: the first saved instant at or after
# each, where both runs show the state of that moment, give or take a sixtieth of a second.
source "$(dirname "$0")/lib.sh"

TOOL="python3 $(dirname "$0")/session_file.py"
start_display

for cap in 2 60; do
    dir=$(make_workdir "cap-$cap")
    start_program "$dir" -v1 -geometry 320x240 --fps "$cap" --record run.nrec
    find_window_made
    sleep 6
    quit_with_q "the run at --fps $cap"
    recorded=$($TOOL recorded-time "$dir/run.nrec")
    run_program "$dir" --replay run.nrec --frames out --exit-at-end
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$dir/stderr.txt" >&2; fail "the replay of the run at --fps $cap: status $EXIT_STATUS"; }
    [ -e "$dir/out/frame-000280.png" ] || fail "the run at --fps $cap recorded only $recorded s"
    echo "ok   the run at --fps $cap recorded $recorded s"
done

# From 3 s to 4.5 s of recorded time (the ends of frames 7 to 10 at --fps 2, the first a step of
# 0) the balloon falls fast and lands: the two runs differ in the steps' rounding alone (about 20
# pixels of 76800); a run at a fifth of the speed still hung near its start (about 1000 differed).
for frame in 7 8 9 10; do
    k=$(($($TOOL frames-before "$E2E_TMP/cap-2/run.nrec" 60 "$frame") + 1))
    saved=$(printf 'frame-%06d.png' "$k")
    changed=$(region_changed "$E2E_TMP/cap-2/out/$saved" "$E2E_TMP/cap-60/out/$saved" 320x240+0+0)
    [ "$changed" -le 150 ] || fail "at $k/60 s the run at --fps 2 differs from the one at --fps 60 in $changed pixels"
    echo "ok   at $k/60 s (the end of frame $frame at --fps 2) the two runs differ in $changed pixels"
done
