#!/usr/bin/env bash
# The pace of a replay as a user meets it: a replay takes as long as the recorded run (the recorded
# steps added up), --replay-speed F a part F of that; --frames saves one frame for every 1/N s of
# recorded time (--frame-rate N), as fast as the machine draws whatever the speed; a replay that
# has ended and waits uses next to no CPU; a recording made before the fall-through rule (format
# version 1, by the program as it was then) still replays by its own rules.
source "$(dirname "$0")/lib.sh"

TOOL="python3 $(dirname "$0")/session_file.py"
FIXTURES=$(cd "$(dirname "$0")/fixtures" && pwd)
start_display

# Seconds since the epoch, with fractions.
now() { date +%s.%N; }
# Whether A <= B for two decimal numbers: le A B
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

# --- a recorded run of about five seconds --------------------------------------------------------
rec=$(make_workdir record)
start_program "$rec" -geometry 320x240 --record run.nrec
find_window
send_keys d d v
sleep 2
send_keys c x
sleep 2.5
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the recording ended with status $EXIT_STATUS"
frames=$($TOOL frames "$rec/run.nrec")
recorded=$($TOOL recorded-time "$rec/run.nrec")
le 4 "$recorded" || fail "the run recorded only $recorded s"
echo "ok   recorded $frames frames, $recorded s"

# Replays the recording in a fresh folder and sets WALL to the seconds it took, start-up included:
# timed_replay NAME ARGS...
timed_replay() {
    local name=$1 start
    shift
    REPLAY_DIR=$(make_workdir "$name")
    cp "$rec/run.nrec" "$REPLAY_DIR/run.nrec"
    start=$(now)
    run_program "$REPLAY_DIR" --replay run.nrec --exit-at-end "$@"
    WALL=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }')
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "$name: status $EXIT_STATUS"; }
    grep -qx "Replayed $frames frames" "$REPLAY_DIR/stdout.txt" || fail "$name: not all $frames frames replayed"
}

# --- at the recorded pace, and four times as fast --------------------------------------------------
# Never sooner than the recorded time allows; later by no more than the start-up and a busy machine.
timed_replay paced
le "$recorded" "$WALL" || fail "the replay took $WALL s, less than the $recorded s recorded"
le "$WALL" "$(awk -v t="$recorded" 'BEGIN { print t + 2.5 }')" || fail "the replay took $WALL s for $recorded s recorded"
echo "ok   a replay of $recorded s recorded took $WALL s"
timed_replay fourfold --replay-speed 4
quarter=$(awk -v t="$recorded" 'BEGIN { print t / 4 }')
le "$quarter" "$WALL" || fail "--replay-speed 4 took $WALL s, less than $quarter s"
le "$WALL" "$(awk -v t="$quarter" 'BEGIN { print t + 1.5 }')" || fail "--replay-speed 4 took $WALL s for $quarter s"
echo "ok   --replay-speed 4 took $WALL s for $recorded s recorded"
timed_replay fastest --replay-speed max
echo "ok   --replay-speed max took $WALL s"

# --- --frames: one frame for every 1/N s of recorded time, whatever the replay's speed --------------
for rate in 60 10; do
    expected=$($TOOL frames-at "$rec/run.nrec" "$rate")
    if [ "$rate" -eq 60 ]; then
        timed_replay "frames-$rate" --frames out --replay-speed 0.25
    else
        timed_replay "frames-$rate" --frames out --frame-rate "$rate"
    fi
    saved=$(find "$REPLAY_DIR/out" -name 'frame-*.png' | wc -l)
    [ "$saved" -eq "$expected" ] || fail "--frame-rate $rate saved $saved frames, not $expected for $recorded s"
    last=$(printf '%s/out/frame-%06d.png' "$REPLAY_DIR" "$expected")
    [ -s "$last" ] || fail "the last saved frame is not $last"
    echo "ok   --frame-rate $rate: $saved frames for $recorded s, saved in $WALL s"
done
# Saved at a speed of 0.25, the frames came as fast as they could, not in four times the run.
le "$WALL" "$(awk -v t="$recorded" 'BEGIN { print 2 * t }')" || fail "saving the frames took $WALL s"

# --- values the options do not take ------------------------------------------------------------------
for bad in "--replay-speed 100|--replay-speed takes a factor from 0.25 to 64, or max, not \"100\"" \
    "--replay-speed 0.1|--replay-speed takes a factor from 0.25 to 64, or max, not \"0.1\"" \
    "--replay-speed fast|--replay-speed takes a factor from 0.25 to 64, or max, not \"fast\"" \
    "--frame-rate 0|--frame-rate takes a whole number of frames a second from 1 to 1000, not \"0\"" \
    "--frame-rate 2000|--frame-rate takes a whole number of frames a second from 1 to 1000, not \"2000\""; do
    read -r -a words <<<"${bad%%|*}"
    dir=$(make_workdir "bad-${words[1]}")
    cp "$rec/run.nrec" "$dir/"
    run_program "$dir" --replay run.nrec --frames out "${words[@]}"
    [ "$EXIT_STATUS" -eq 1 ] || fail "${bad%%|*}: status $EXIT_STATUS"
    grep -qxF "Error: ${bad#*|}" "$dir/stderr.txt" || { cat "$dir/stderr.txt" >&2; fail "${bad%%|*}: no message"; }
    [ ! -e "$dir/out" ] || fail "${bad%%|*}: the frames folder was made"
done
echo "ok   a speed or a frame rate out of range stops the program with its message"

# --- a replay that has ended and waits draws nothing -------------------------------------------------
REPLAY_DIR=$(make_workdir waiting)
cp "$rec/run.nrec" "$REPLAY_DIR/"
start_program "$REPLAY_DIR" --replay run.nrec --replay-speed max
find_window
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    grep -qx "Replayed $frames frames" "$REPLAY_DIR/stdout.txt" && break
    sleep 0.1
done
grep -qx "Replayed $frames frames" "$REPLAY_DIR/stdout.txt" || fail "the replay did not end"
sleep 0.5
cpu=$(cpu_percent "$(program_pid)" 2)
le "$cpu" 5 || fail "the replay that waits at its end uses $cpu % of a core"
program_running || fail "the replay did not wait"
quit_with_q "the replay that waits"
echo "ok   waiting at its end the replay uses $cpu % of a core"

# --- a recording made under the old rules replays by them -------------------------------------------
# Made by the program before the fall-through rule: the balloon boosted off the board's edge, its
# fall below the board recorded for about a second at a speed factor of about 17, which the new
# rule would have ended with the balloon back at its start.
old=$(make_workdir old)
cp "$FIXTURES/fell-off-format1.nrec" "$old/run.nrec"
oldframes=$($TOOL frames "$old/run.nrec")
run_program "$old" --replay run.nrec --exit-at-end --replay-speed max
[ "$EXIT_STATUS" -eq 0 ] || { cat "$old/stderr.txt" >&2; fail "the old recording ended with status $EXIT_STATUS"; }
grep -qx "Replayed $oldframes frames" "$old/stdout.txt" || fail "the old recording did not replay its $oldframes frames"
# Named as a recording of the new rules, the same file goes astray once the balloon is below the board.
$TOOL set-version "$old/run.nrec" "$old/new-rules.nrec" 2
run_program "$old" --replay new-rules.nrec --exit-at-end --replay-speed max
[ "$EXIT_STATUS" -eq 1 ] || fail "the old recording under the new rules ended with status $EXIT_STATUS"
diverged=$(sed -n 's/^Error: Replay diverged at frame \([0-9]*\)$/\1/p' "$old/stderr.txt")
[ -n "$diverged" ] && [ "$diverged" -gt 1000 ] && [ "$diverged" -lt "$oldframes" ] ||
    fail "under the new rules the old recording diverged at frame ${diverged:-none}, not during the fall"
echo "ok   the format 1 recording replays its $oldframes frames; under the new rules it goes astray at frame $diverged"
