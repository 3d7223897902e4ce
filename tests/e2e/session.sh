#!/usr/bin/env bash
# Recording and replay as a user meets them: a run recorded with scripted keys, mouse and wheel
# (single steps and rewinding among them) replays to the same end, in a window of the recorded
# size, and the saved frame that the replay names for the recorded F12 equals the frame F12 saved
# during the recording, pixel for pixel.
# Every file a replay must refuse is refused with its message and status 1, and nothing saved;
# a recording killed with SIGKILL replays its whole blocks.
source "$(dirname "$0")/lib.sh"

TOOL="python3 $(dirname "$0")/session_file.py"
start_display

# --- a recorded run ---------------------------------------------------------------------------
rec=$(make_workdir record)
start_program "$rec" -geometry 320x240 --record run.nrec
find_window
wait_title 'Nimbrel\(v3\)'
send_keys d d x
wheel 4 3
xdotool mousemove --window "$WID" 100 100 mousedown 1 mousemove --window "$WID" 160 120 \
    mousemove --window "$WID" 200 90 mouseup 1 2>/dev/null || true
sleep 0.5
send_keys space
sleep 0.3
send_keys period period period period comma comma h
sleep 0.5
# Saved while the balloon is paused, so that the saved frames of the next half second show it too.
[ "$(save_frame)" = "$rec/nimbrel-0001.png" ] || fail "F12 saved no frame during the recording"
sleep 0.5
send_keys space d d
sleep 1.2
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the recording run ended with status $EXIT_STATUS"
recorded=$(sed -n 's/^Recorded \([0-9]*\) frames to run.nrec$/\1/p' "$rec/stdout.txt")
[ -n "$recorded" ] || fail "the recording did not say how many frames it wrote"
[ "$($TOOL frames "$rec/run.nrec")" -eq "$recorded" ] || fail "the file does not hold $recorded frames"
f12=$($TOOL f12-frame "$rec/run.nrec")
echo "ok   recorded $recorded frames, F12 after frame $f12"

# Replays copy of the recording (or another file) in a fresh folder: replay NAME FILE ARGS...
replay() {
    local name=$1 file=$2
    shift 2
    REPLAY_DIR=$(make_workdir "$name")
    cp "$file" "$REPLAY_DIR/run.nrec"
    run_program "$REPLAY_DIR" --replay run.nrec "$@"
}

# The saved frame that the replay names for the recording's F12: saved_for_f12 FRAME
saved_for_f12() {
    sed -n "s|^Frame $1 was saved with F12 during the recording; it falls in saved frame \([0-9]*\) (out/frame-[0-9]*\.png)\$|\1|p" \
        "$REPLAY_DIR/stdout.txt"
}

# --- the replay ends in the same state, its frames equal the recording's F12 frame -------------
replay same "$rec/run.nrec" --exit-at-end --frames out
[ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "the replay ended with status $EXIT_STATUS"; }
grep -qx "Replayed $recorded frames" "$REPLAY_DIR/stdout.txt" || fail "the replay did not replay $recorded frames"
k=$(saved_for_f12 "$f12")
[ -n "$k" ] || { cat "$REPLAY_DIR/stdout.txt" >&2; fail "the replay did not name the saved frame of frame $f12's F12"; }
saved=$($TOOL frames-at "$rec/run.nrec" 60)
[ "$(find "$REPLAY_DIR/out" -name 'frame-*.png' | wc -l)" -eq "$saved" ] || fail "not the $saved frames of 1/60 s were saved"
[ ! -e "$REPLAY_DIR/nimbrel-0001.png" ] || fail "the replay saved a screenshot into its working folder"
frame=$(printf '%s/out/frame-%06d.png' "$REPLAY_DIR" "$k")
differing=$(compare -metric AE "$rec/nimbrel-0001.png" "$frame" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "the saved frame $k differs from the F12 frame in $differing pixels"
echo "ok   replayed $recorded frames, saved $saved; saved frame $k (F12 after frame $f12) equals the F12 frame pixel for pixel"
next=$(printf '%s/out/frame-%06d.png' "$REPLAY_DIR" $((k + 60)))
differing=$(compare -metric AE "$rec/nimbrel-0001.png" "$next" null: 2>&1 || true)
[ "$differing" != "0" ] || fail "saved frame $((k + 60)) equals the F12 frame: the comparison shows nothing"

# --- without --exit-at-end the replay opens the recorded window and waits at its end; space
# pauses it, and live keys and clicks do not change what it plays --------------------------------
REPLAY_DIR=$(make_workdir wait)
cp "$rec/run.nrec" "$REPLAY_DIR/"
start_program "$REPLAY_DIR" --replay run.nrec --frames out --frame-rate 240
find_window
send_keys space
wait_size 320x240
saved() { find "$REPLAY_DIR/out" -name 'frame-*.png' | wc -l; }
sleep 0.5
paused_at=$(saved)
sleep 1
[ "$(saved)" -eq "$paused_at" ] || fail "the replay went on while paused ($paused_at, then $(saved) frames)"
[ "$paused_at" -lt "$($TOOL frames-at "$rec/run.nrec" 240)" ] || fail "the replay was over before space could pause it"
# The window says the replay is held, at the bottom, over the very frame it saved last (the
# start hint may still show above).
grab_window "$REPLAY_DIR/held.bmp"
held_frame=$(printf '%s/out/frame-%06d.png' "$REPLAY_DIR" "$paused_at")
expect_changed "the held replay says so at the bottom" "$held_frame" "$REPLAY_DIR/held.bmp" 300x30+10+205 400
expect_alike "the held replay shows its last saved frame" "$held_frame" "$REPLAY_DIR/held.bmp" 320x155+0+45 0
send_keys d d r 3 plus o Up F12 h
xdotool mousemove --window "$WID" 50 50 click 3 click 4 2>/dev/null || true
send_keys space
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    grep -qx "Replayed $recorded frames" "$REPLAY_DIR/stdout.txt" && break
    sleep 0.1
done
grep -qx "Replayed $recorded frames" "$REPLAY_DIR/stdout.txt" || fail "the replay did not end"
sleep 0.5
program_running || fail "the replay did not wait at its end"
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "q ended the replay with status $EXIT_STATUS"
[ ! -e "$REPLAY_DIR/nimbrel-0001.png" ] || fail "a live F12 saved a frame during the replay"
echo "ok   the replay opened at 320x240, paused at frame $paused_at for space, ignored live keys and clicks, and waited at its end for q"

# Runs a replay that must be refused: expect_refusal NAME FILE MESSAGE-REGEX [ARGS...]
expect_refusal() {
    local name=$1 file=$2 message=$3
    shift 3
    replay "$name" "$file" --exit-at-end "$@"
    [ "$EXIT_STATUS" -eq 1 ] || fail "$name: status $EXIT_STATUS, not 1"
    grep -Eq "$message" "$REPLAY_DIR/stderr.txt" || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "$name: no \"$message\""; }
    echo "ok   $name: $(grep -E "$message" "$REPLAY_DIR/stderr.txt")"
}

# Refusals before the window: nothing written but the message.
expect_nothing_written() {
    [ ! -s "$REPLAY_DIR/stdout.txt" ] || fail "$1: something was written to standard output"
    [ ! -e "$REPLAY_DIR/out" ] || fail "$1: the frames folder was made"
}

# --- divergence ---------------------------------------------------------------------------------
$TOOL flip-checksum "$rec/run.nrec" "$E2E_TMP/checksum.nrec" 30
expect_refusal "a flipped checksum bit" "$E2E_TMP/checksum.nrec" '^Error: Replay diverged at frame 30$' --frames out \
    --frame-rate 1000
before=$($TOOL frames-before "$rec/run.nrec" 1000 30)
[ "$(find "$REPLAY_DIR/out" -name 'frame-*.png' | wc -l)" -eq "$before" ] || fail "not the $before frames before it were saved"
$TOOL flip-step "$rec/run.nrec" "$E2E_TMP/step.nrec" 20
expect_refusal "a flipped bit of a step" "$E2E_TMP/step.nrec" '^Error: Replay diverged at frame 20$'

# --- damage anywhere: the magic, the header's length, its fields, a block, the last byte ------
size=$(stat -c %s "$rec/run.nrec")
for position in 0 9 40 $((size / 2)) $((size - 1)); do
    cp "$rec/run.nrec" "$E2E_TMP/damaged.nrec"
    printf '\x5a' | dd of="$E2E_TMP/damaged.nrec" bs=1 seek="$position" conv=notrunc status=none
    cmp -s "$rec/run.nrec" "$E2E_TMP/damaged.nrec" && {
        printf '\xa5' | dd of="$E2E_TMP/damaged.nrec" bs=1 seek="$position" conv=notrunc status=none
    }
    k=$($TOOL block-frame "$rec/run.nrec" "$position")
    expect_refusal "byte $position damaged" "$E2E_TMP/damaged.nrec" "^Error: Recording damaged at frame $k\$" --frames out
    expect_nothing_written "byte $position damaged"
done

# --- another version, garbage, other data files -----------------------------------------------
$TOOL set-version "$rec/run.nrec" "$E2E_TMP/v4.nrec" 4
expect_refusal "format version 4" "$E2E_TMP/v4.nrec" \
    '^Error: run.nrec is a recording of format version 4; this program reads versions 1 to 3$' --frames out
expect_nothing_written "format version 4"
expect_refusal "a PNG file" "$rec/nimbrel-0001.png" '^Error: run.nrec is not a Nimbrel recording$' --frames out
expect_nothing_written "a PNG file"
: >"$E2E_TMP/empty.nrec"
expect_refusal "an empty file" "$E2E_TMP/empty.nrec" '^Error: run.nrec is not a Nimbrel recording$'

printf '1\nSPHERE 0 0 0 300 200 0 1 0 0\n' >"$E2E_TMP/objects.txt"
OBJECTS="$E2E_TMP/objects.txt" expect_refusal "other objects" "$rec/run.nrec" \
    '^Error: Cannot replay: the objects file .*Resources/objects.txt differs from the one recorded \(.*Resources/objects.txt, [0-9]+ bytes\)$' \
    --frames out
expect_nothing_written "other objects"
cp "$NIMBREL_RESOURCES/skybox-clouds.bmp" "$E2E_TMP/sky.bmp"
printf '\x01' | dd of="$E2E_TMP/sky.bmp" bs=1 seek=100000 conv=notrunc status=none
SKY="$E2E_TMP/sky.bmp" expect_refusal "another sky" "$rec/run.nrec" \
    '^Error: Cannot replay: the sky image .*Resources/skybox-clouds.bmp differs from the one recorded' --frames out
expect_nothing_written "another sky"

# --- a file cut short plays its whole frames ----------------------------------------------------
whole=$($TOOL cut "$rec/run.nrec" "$E2E_TMP/cut.nrec")
expect_refusal "a file cut short" "$E2E_TMP/cut.nrec" "^Error: Recording ends after $whole frames\$" --frames out
saved=$($TOOL frames-at "$E2E_TMP/cut.nrec" 60)
[ "$(find "$REPLAY_DIR/out" -name 'frame-*.png' | wc -l)" -eq "$saved" ] || fail "not the $saved frames of the $whole whole frames were saved"
! grep -q '^Replayed' "$REPLAY_DIR/stdout.txt" || fail "a file cut short was said to be replayed"

# --- frames never overwrite earlier ones, a recording never replaces a file ---------------------
REPLAY_DIR=$(make_workdir taken)
cp "$rec/run.nrec" "$REPLAY_DIR/"
mkdir "$REPLAY_DIR/out"
echo "an earlier frame" >"$REPLAY_DIR/out/frame-000001.png"
run_program "$REPLAY_DIR" --replay run.nrec --exit-at-end --frames out
[ "$EXIT_STATUS" -eq 1 ] || fail "a frames folder with frames was used"
grep -qx 'Error: Cannot save the frames: the folder out holds saved frames already (frame-000001.png); empty it or name another folder' \
    "$REPLAY_DIR/stderr.txt" || fail "no message for a frames folder with frames"
[ "$(cat "$REPLAY_DIR/out/frame-000001.png")" = "an earlier frame" ] || fail "an earlier frame was overwritten"
echo "ok   a frames folder holding frames is refused and left as it was"

dir=$(make_workdir existing)
echo "notes" >"$dir/run.nrec"
run_program "$dir" --record run.nrec
[ "$EXIT_STATUS" -eq 1 ] || fail "a recording replaced an existing file"
grep -qx 'Error: Cannot record to run.nrec: it exists already' "$dir/stderr.txt" || fail "no message for an existing file"
[ "$(cat "$dir/run.nrec")" = "notes" ] || fail "the existing file was changed"
echo "ok   a recording never replaces an existing file"

# --- a recording ended by SIGTERM is closed; one killed with SIGKILL replays its whole blocks ---
termed=$(make_workdir termed)
start_program "$termed" -geometry 160x120 --record run.nrec
find_window
sleep 0.5
kill -TERM "$(program_pid)"
wait_exit
# timeout passes on the program's status, 128 + 15.
[ "$EXIT_STATUS" -eq 143 ] || fail "SIGTERM ended the recording with status $EXIT_STATUS"
grep -q '^Recorded [0-9]* frames to run.nrec$' "$termed/stdout.txt" || fail "SIGTERM left the recording open"
replay "a recording ended by SIGTERM" "$termed/run.nrec" --exit-at-end
[ "$EXIT_STATUS" -eq 0 ] || fail "the recording ended by SIGTERM does not replay whole"
echo "ok   SIGTERM closes the recording: $(cat "$REPLAY_DIR/stdout.txt" | tail -n 1)"
# --- a recording killed with SIGKILL replays its whole blocks -----------------------------------
killed=$(make_workdir killed)
start_program "$killed" -geometry 320x240 --record run.nrec
find_window
send_keys d v
sleep 2.5
kill -9 "$(program_pid)"
wait_exit
left=$($TOOL frames "$killed/run.nrec")
[ "$left" -gt 30 ] || fail "the killed recording left only $left frames after 2.5 s"
expect_refusal "a killed recording" "$killed/run.nrec" "^Error: Recording ends after $left frames\$"
if grep -q damaged "$REPLAY_DIR/stderr.txt"; then
    fail "a killed recording was taken for a damaged one"
fi

# --- an option that needs a name, given last without one ----------------------------------------
for option in --record --replay --frames; do
    dir=$(make_workdir "missing$option")
    run_program "$dir" "$option"
    [ "$EXIT_STATUS" -eq 1 ] || fail "$option without a name: status $EXIT_STATUS"
    grep -qx "Error: Option $option needs a name after it" "$dir/stderr.txt" || fail "$option without a name: no message"
    # An empty name would drop the option without a word: it is refused the same way.
    dir=$(make_workdir "empty$option")
    run_program "$dir" "$option" "" -v1
    [ "$EXIT_STATUS" -eq 1 ] || fail "$option with an empty name: status $EXIT_STATUS"
    grep -qx "Error: Option $option needs a name, not an empty word" "$dir/stderr.txt" || fail "$option '': no message"
    [ ! -s "$dir/stdout.txt" ] || fail "$option '': the program started"
done
echo "ok   --record, --replay and --frames without a name, or with an empty one, stop the program"
dir=$(make_workdir both)
cp "$rec/run.nrec" "$dir/"
run_program "$dir" --record new.nrec --replay run.nrec
[ "$EXIT_STATUS" -eq 1 ] || fail "--record with --replay: status $EXIT_STATUS"
grep -qx "Error: Cannot record and replay at once: give --record or --replay" "$dir/stderr.txt" ||
    fail "--record with --replay: no message"
[ ! -e "$dir/new.nrec" ] || fail "--record with --replay made a file"
echo "ok   --record with --replay is refused"

# --- under a window manager, with the window resized during the recording ----------------------
# The recording ends by the window manager's close button: a key sent while openbox gives the
# window the focus goes through the keyboard, and its release could reach the next program.
start_window_manager
managed=$(make_workdir managed)
start_program "$managed" -geometry 400x300 --record run.nrec
find_window
wait_size 400x300
xdotool windowsize "$WID" 500 350
wait_size 500x350
send_keys d o o
sleep 0.5
send_keys space
sleep 0.5
[ "$(save_frame)" = "$managed/nimbrel-0001.png" ] || fail "F12 saved no frame during the recording under openbox"
sleep 0.5
"$E2E_WM_DELETE" "$WID"
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "closing the recording window ended it with status $EXIT_STATUS"
f12=$($TOOL f12-frame "$managed/run.nrec")
replay "managed replay" "$managed/run.nrec" --exit-at-end --frames out
[ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "the managed replay ended with status $EXIT_STATUS"; }
k=$(saved_for_f12 "$f12")
[ -n "$k" ] || fail "the managed replay did not name the saved frame of frame $f12's F12"
frame=$(printf '%s/out/frame-%06d.png' "$REPLAY_DIR" "$k")
differing=$(compare -metric AE "$managed/nimbrel-0001.png" "$frame" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "under openbox the saved frame $k differs from the F12 frame in $differing pixels"
echo "ok   under openbox, resized to 500x350 while recording: saved frame $k equals the F12 frame pixel for pixel"
