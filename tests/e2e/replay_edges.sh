#!/usr/bin/env bash
# Edges of replaying and checking a recording, each as the whole program meets it:
# - a recorded step of 1e308 s (any finite step is read) waits as a step of 1e9 s does, at the
#   pace the rule gives it, instead of the overflowed clock playing the rest at once;
# - --check skips GLUT's own options and their values, as the windowed program does;
# - "--" ends the options: what follows is said to be ignored and never read as an option;
# - --replay-speed, --frame-rate and --fps take the same forms of number;
# - more than 10000 events after the last frame are named as such, not as a frame past the last;
# - --check of a long recording holds one block of it at a time, not the whole file.
source "$(dirname "$0")/lib.sh"

TOOL="python3 $(dirname "$0")/session_file.py"
FIXTURE="$(cd "$(dirname "$0")/fixtures" && pwd)/paused-v1-format2.nrec"
frames=$($TOOL frames "$FIXTURE")

# Runs the program with no display in a fresh folder holding a copy of FILE as run.nrec:
# windowless NAME FILE ARGS... Sets RUN_DIR and EXIT_STATUS.
windowless() {
    RUN_DIR=$(make_workdir "$1")
    cp "$2" "$RUN_DIR/run.nrec"
    shift 2
    EXIT_STATUS=0
    (cd "$RUN_DIR" && exec env -u DISPLAY -u XAUTHORITY timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" "$@" \
        >"$RUN_DIR/stdout.txt" 2>"$RUN_DIR/stderr.txt") || EXIT_STATUS=$?
}

# --- --check and GLUT's options -----------------------------------------------------------------
windowless glut-options "$FIXTURE" --replay run.nrec --check -geometry 100x100 -display :0 -iconic -sync
[ "$EXIT_STATUS" -eq 0 ] || { cat "$RUN_DIR/stderr.txt" >&2; fail "--check with GLUT's options: status $EXIT_STATUS"; }
grep -qx "Replayed $frames frames" "$RUN_DIR/stdout.txt" || fail "--check with GLUT's options: not replayed"
expect_file "--check with GLUT's options says nothing of them" "$RUN_DIR/stderr.txt" ""

# --- "--" ends the options ----------------------------------------------------------------------
windowless double-dash "$FIXTURE" --replay run.nrec --check -- -v2 --help
[ "$EXIT_STATUS" -eq 0 ] || { cat "$RUN_DIR/stderr.txt" >&2; fail "-- -v2 --help: status $EXIT_STATUS"; }
grep -qx "Replayed $frames frames" "$RUN_DIR/stdout.txt" || fail "-- -v2 --help: the words after -- were read"
expect_file "the words after -- are said to be ignored" "$RUN_DIR/stderr.txt" \
    'Warning: "-v2" ignored: the program reads no words after --
Warning: "--help" ignored: the program reads no words after --
'
# --check after "--" is no option: the program goes on to open a window, which needs a display.
windowless check-after-dash "$FIXTURE" --replay run.nrec -- --check
[ "$EXIT_STATUS" -eq 1 ] || fail "-- --check: status $EXIT_STATUS"
grep -q "failed to open display" "$RUN_DIR/stderr.txt" || { cat "$RUN_DIR/stderr.txt" >&2; fail "-- --check was read as --check"; }
echo "ok   -- --check is no check"

# With a window too: GLUT never sees what follows "--", so -geometry there is reported, not taken.
start_display
dir=$(make_workdir double-dash-window)
cp "$FIXTURE" "$dir/run.nrec"
run_program "$dir" --replay run.nrec --replay-speed max --exit-at-end -- -geometry 10x10 -v2
[ "$EXIT_STATUS" -eq 0 ] || { cat "$dir/stderr.txt" >&2; fail "a replay with -- -geometry 10x10 -v2: status $EXIT_STATUS"; }
grep -qx "Replayed $frames frames" "$dir/stdout.txt" || fail "a replay with -- -geometry 10x10 -v2: not replayed"
expect_file "the words after -- reach neither GLUT nor the options" <(grep ' ignored: ' "$dir/stderr.txt") \
    'Warning: "-geometry" ignored: the program reads no words after --
Warning: "10x10" ignored: the program reads no words after --
Warning: "-v2" ignored: the program reads no words after --
'

# --- the forms of number ------------------------------------------------------------------------
while read -r option value verdict; do
    value=${value//_/ }
    windowless "number$option$value" "$FIXTURE" --replay run.nrec --check "$option" "$value"
    case $option in
    --replay-speed) message="Error: --replay-speed takes a factor from 0.25 to 64, or max, not \"$value\"" ;;
    --frame-rate) message="Error: --frame-rate takes a whole number of frames a second from 1 to 1000, not \"$value\"" ;;
    --fps) message="Error: Option --fps needs a whole number of frames a second from 0 to 1000, not \"$value\"" ;;
    esac
    if [ "$verdict" = taken ]; then
        [ "$EXIT_STATUS" -eq 0 ] || { cat "$RUN_DIR/stderr.txt" >&2; fail "$option \"$value\" was refused"; }
    else
        [ "$EXIT_STATUS" -eq 1 ] || fail "$option \"$value\" was taken"
        grep -qxF "$message" "$RUN_DIR/stderr.txt" || { cat "$RUN_DIR/stderr.txt" >&2; fail "$option \"$value\": no message"; }
    fi
done <<'EOF_CASES'
--replay-speed 2.5 taken
--replay-speed 0030 taken
--replay-speed 0x10 refused
--replay-speed _60 refused
--replay-speed +4 refused
--replay-speed 6e1 refused
--replay-speed 0x1p2 refused
--frame-rate 24 taken
--frame-rate _60 refused
--frame-rate +4 refused
--frame-rate 2.5 refused
--fps 30 taken
--fps +4 refused
--fps 6e1 refused
EOF_CASES
echo "ok   --replay-speed, --frame-rate and --fps take plain digits (a point for the factor) and nothing else"

# --- events after the last frame ----------------------------------------------------------------
$TOOL append "$FIXTURE" "$E2E_TMP/after.nrec" 10001 K 46 0 0
windowless events-after "$E2E_TMP/after.nrec" --replay run.nrec --check
[ "$EXIT_STATUS" -eq 1 ] || fail "10001 events after the last frame: status $EXIT_STATUS"
expect_file "10001 events after the last frame" "$RUN_DIR/stderr.txt" \
    "Error: Cannot replay run.nrec: more than 10000 input events follow its last frame (frame $frames), more than a frame of a recording may hold
"

# --- --check of a long recording, in bounded blocks ---------------------------------------------
# A million more paused frames in blocks of 50000: 14 MB, which the check held whole (twice its
# size, 40 MB at its peak against 12.5 MB for the fixture alone). The sanitizers' bookkeeping
# swamps the figures: there only the check's outcome counts, of fewer frames.
long=1000000
[ "${NIMBREL_SANITIZED:-0}" = 1 ] && long=100000
$TOOL pad "$FIXTURE" "$E2E_TMP/long.nrec" "$long" 0.001 50000
peak_kb() {
    windowless "$1" "$2" --replay run.nrec --check
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$RUN_DIR/stderr.txt" >&2; fail "$1: status $EXIT_STATUS"; }
    grep -qx "Replayed $3 frames" "$RUN_DIR/stdout.txt" || fail "$1: not every frame checked"
    (cd "$RUN_DIR" && env -u DISPLAY /usr/bin/time -f %M -o time.txt "$NIMBREL" --replay run.nrec --check >/dev/null)
    cat "$RUN_DIR/time.txt"
}
short=$(peak_kb short "$FIXTURE" "$frames")
peak=$(peak_kb long "$E2E_TMP/long.nrec" $((frames + long)))
file_kb=$(($(stat -c %s "$E2E_TMP/long.nrec") / 1024))
if [ "${NIMBREL_SANITIZED:-0}" != 1 ]; then
    [ $((peak - short)) -lt $((file_kb / 4)) ] ||
        fail "--check of a $file_kb KB recording peaked at $peak KB, $((peak - short)) KB above a short one's"
fi
echo "ok   --check of $((frames + long)) frames ($file_kb KB) peaked at $peak KB, a short one's at $short KB"

# --- a recorded step of 1e308 s -----------------------------------------------------------------
# Frame 175 is paused: its step changes no state, so the checksums still hold.
for step in 1e9 1e308; do
    $TOOL set-step "$FIXTURE" "$E2E_TMP/step-$step.nrec" 175 "$step"
    windowless "check-$step" "$E2E_TMP/step-$step.nrec" --replay run.nrec --check
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$RUN_DIR/stderr.txt" >&2; fail "a step of $step s does not check"; }
    dir=$(make_workdir "paced-$step")
    cp "$E2E_TMP/step-$step.nrec" "$dir/run.nrec"
    start_program "$dir" --replay run.nrec --exit-at-end
    find_window
    # The recording takes 3 s up to that frame; it then waits for the frame's time.
    sleep 4.5
    program_running || { cat "$dir/stderr.txt" >&2; fail "a step of $step s: the replay ended at once"; }
    ! grep -q '^Replayed' "$dir/stdout.txt" || fail "a step of $step s: the frames after it were replayed at once"
    quit_with_q "a step of $step s"
    echo "ok   a step of $step s waits for its time"
done
