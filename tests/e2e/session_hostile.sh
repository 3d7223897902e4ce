#!/usr/bin/env bash
# Recordings, frame folders and signals as a hostile user makes them, against the real program:
# crafted recordings (pointer positions past any screen, raw bytes in the header's names, frames of
# countless events, files that are no recording, files without checksums, sizes past the renderer)
# are refused with their message or played safely; names planted in the frames folder are never
# written through; Ctrl-C, kill and a closed terminal leave whole files and end with 128 plus the
# signal; a recording's start-up failure shows in the window with --gui-errors.
source "$(dirname "$0")/lib.sh"

TOOL="python3 $(dirname "$0")/session_file.py"
start_display

# --- a recording to craft from ---------------------------------------------------------------------
rec=$(make_workdir record)
start_program "$rec" -geometry 160x120 --record run.nrec
find_window
send_keys d v
sleep 2
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the recording ended with status $EXIT_STATUS"
frames=$($TOOL frames "$rec/run.nrec")
echo "ok   recorded $frames frames"

# Replays FILE in a fresh folder to its end: replay NAME FILE ARGS...
replay() {
    local name=$1 file=$2
    shift 2
    REPLAY_DIR=$(make_workdir "$name")
    cp "$file" "$REPLAY_DIR/run.nrec"
    run_program "$REPLAY_DIR" --replay run.nrec --exit-at-end "$@"
}
# expect_outcome NAME STATUS STDERR-LINE: the last replay ended so, saying so as the last line.
expect_outcome() {
    [ "$EXIT_STATUS" -eq "$2" ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "$1: status $EXIT_STATUS, not $2"; }
    [ "$(tail -n 1 "$REPLAY_DIR/stderr.txt")" = "$3" ] || {
        cat "$REPLAY_DIR/stderr.txt" >&2
        fail "$1: no \"$3\""
    }
    echo "ok   $1: $3"
}

# --- pointer positions that no screen has ----------------------------------------------------------
$TOOL insert "$rec/run.nrec" "$E2E_TMP/m1.nrec" 20 1 M 0 0 -2147483648 0
$TOOL insert "$E2E_TMP/m1.nrec" "$E2E_TMP/press.nrec" 20 1 V 2147483647 0
replay "a press at INT_MIN, a motion to INT_MAX" "$E2E_TMP/press.nrec"
expect_outcome "a press at INT_MIN, a motion to INT_MAX" 1 "Error: Recording damaged at frame 1"
grep -q 'runtime error' "$REPLAY_DIR/stderr.txt" && fail "the sanitizer found undefined behaviour"

# --- raw bytes in the header's texts are shown escaped ----------------------------------------------
raw=1b07000d808f41
$TOOL set-text "$rec/run.nrec" "$E2E_TMP/version.nrec" program "$raw"
replay "raw bytes in the program version" "$E2E_TMP/version.nrec" --replay-speed max
[ "$EXIT_STATUS" -eq 0 ] || fail "raw bytes in the program version: status $EXIT_STATUS"
grep -qxF 'Warning: run.nrec was recorded by Nimbrel \x1B\x07\0\x0D\x80\x8FA and this is Nimbrel 1.0.0: the replay may diverge' \
    "$REPLAY_DIR/stderr.txt" || { cat -v "$REPLAY_DIR/stderr.txt" >&2; fail "the program version is not escaped"; }
$TOOL set-text "$rec/run.nrec" "$E2E_TMP/objects.nrec" objects "$raw"
printf '1\nSPHERE 0 0 0 300 200 0 1 0 0\n' >"$E2E_TMP/other-objects.txt"
OBJECTS="$E2E_TMP/other-objects.txt" replay "raw bytes in the objects name" "$E2E_TMP/objects.nrec"
[ "$EXIT_STATUS" -eq 1 ] || fail "raw bytes in the objects name: status $EXIT_STATUS"
grep -qE '^Error: Cannot replay: the objects file .*objects.txt differs from the one recorded \(\\x1B\\x07\\0\\x0D\\x80\\x8FA, [0-9]+ bytes\)$' \
    "$REPLAY_DIR/stderr.txt" || { cat -v "$REPLAY_DIR/stderr.txt" >&2; fail "the objects name is not escaped"; }
# Nothing but printable text and line ends reaches the terminal.
LC_ALL=C grep -q '[^[:print:]]' "$REPLAY_DIR/stderr.txt" && fail "raw bytes reached standard error"
echo "ok   raw bytes in the header's texts are shown escaped"

# --- a frame of countless events ---------------------------------------------------------------------
$TOOL insert "$rec/run.nrec" "$E2E_TMP/dots.nrec" 20 10001 K 46 0 0
replay "10001 events in a frame" "$E2E_TMP/dots.nrec" --frames out
expect_outcome "10001 events in a frame" 1 \
    "Error: Cannot replay run.nrec: frame 20 holds more than 10000 input events, the most that a frame of a recording may hold"
[ ! -e "$REPLAY_DIR/out" ] || fail "a frame of too many events was refused only after the folder was made"
# Near the limit, frames of window sizes that end where they began play as recorded, and q ends the
# replay between two of their events.
cp "$rec/run.nrec" "$E2E_TMP/busy.nrec"
for frame in 10 11 12 13 14 15 16 17; do
    $TOOL insert "$E2E_TMP/busy.nrec" "$E2E_TMP/busier.nrec" "$frame" 5000 R 150 100
    $TOOL insert "$E2E_TMP/busier.nrec" "$E2E_TMP/busy.nrec" "$frame" 1 R 160 120
    # Each frame ends at its recorded size, so its state is the recorded one; a few of the
    # limit's events are left to those the frame was recorded with.
    $TOOL insert "$E2E_TMP/busy.nrec" "$E2E_TMP/busier.nrec" "$frame" 4990 R 160 120
    mv "$E2E_TMP/busier.nrec" "$E2E_TMP/busy.nrec"
done
REPLAY_DIR=$(make_workdir busy)
cp "$E2E_TMP/busy.nrec" "$REPLAY_DIR/run.nrec"
start_program "$REPLAY_DIR" --replay run.nrec --replay-speed max
find_window_made
sleep 1
program_running || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "the busy replay ended early"; }
start=$(date +%s%N)
send_keys q
wait_exit
ms=$((($(date +%s%N) - start) / 1000000))
[ "$EXIT_STATUS" -eq 0 ] || fail "q ended the busy replay with status $EXIT_STATUS"
[ "$ms" -lt 1500 ] || fail "q took $ms ms to end a replay of frames of 10000 events"
echo "ok   q ends a replay of frames of nearly 10000 events in $ms ms"
replay "frames of nearly 10000 window sizes" "$E2E_TMP/busy.nrec" --replay-speed max
[ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "frames at the limit did not play"; }
echo "ok   frames near the limit play as recorded"

# --- a file that is no recording is refused after its first bytes ----------------------------------
dir=$(make_workdir video)
truncate -s 1G "$dir/run.mp4"
/usr/bin/time -v -o "$dir/time.txt" "$NIMBREL" --replay "$dir/run.mp4" >"$dir/stdout.txt" 2>"$dir/stderr.txt" || true
grep -qxF "Error: $dir/run.mp4 is not a Nimbrel recording" "$dir/stderr.txt" || fail "the video was not refused"
peak=$(awk '/Maximum resident set size/ { print $NF }' "$dir/time.txt")
[ "$NIMBREL_SANITIZED" = 1 ] || [ "$peak" -lt 150000 ] || fail "refusing a 1 GiB video took $peak KB"
echo "ok   a 1 GiB video is refused with a peak of $peak KB"
rm "$dir/run.mp4"

# --- a file without checksums checks nothing: refused ------------------------------------------------
$TOOL strip-checksums "$rec/run.nrec" "$E2E_TMP/unchecked.nrec"
replay "no checksums" "$E2E_TMP/unchecked.nrec"
expect_outcome "no checksums" 1 "Error: Cannot replay run.nrec: it holds no checksums, so the replay could check nothing"

# --- a recorded size past the renderer's limit: the frames are saved at the size drawn ----------------
# The frame ends at the recorded size, so its state is the recorded one; the window is asked for
# the sizes one after the other, faster than it takes them, and stays large.
$TOOL insert "$rec/run.nrec" "$E2E_TMP/w1.nrec" 12 1 R 32767 1
$TOOL insert "$E2E_TMP/w1.nrec" "$E2E_TMP/w2.nrec" 12 1 R 20000 600
$TOOL insert "$E2E_TMP/w2.nrec" "$E2E_TMP/wide.nrec" 12 1 R 160 120
replay "a size past the renderer's limit" "$E2E_TMP/wide.nrec" --frames out --frame-rate 4
[ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "a size past the limit stopped the replay"; }
[ "$(find "$REPLAY_DIR/out" -name 'frame-*.png' | wc -l)" -eq "$($TOOL frames-at "$E2E_TMP/wide.nrec" 4)" ] ||
    fail "not every frame was saved"
echo "ok   sizes of 32767x1 and 20000x600 replay with every frame saved"

# --- names planted in the frames folder while the replay saves ---------------------------------------
# Saved at 1000 frames a second of the recorded two, so that there is time to plant frame 1500.
echo "someone else's file" >"$E2E_TMP/victim.txt"
for planted in symlink hardlink file fifo; do
    REPLAY_DIR=$(make_workdir "planted-$planted")
    cp "$rec/run.nrec" "$REPLAY_DIR/"
    start_program "$REPLAY_DIR" --replay run.nrec --exit-at-end --frames out --frame-rate 1000
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        [ -d "$REPLAY_DIR/out" ] && break
        sleep 0.05
    done
    name="$REPLAY_DIR/out/frame-001500.png"
    case $planted in
    symlink) ln -s "$E2E_TMP/victim.txt" "$name" ;;
    hardlink) ln "$E2E_TMP/victim.txt" "$name" ;;
    file) echo "planted" >"$name" ;;
    fifo) mkfifo "$name" ;;
    esac
    wait_exit
    [ "$EXIT_STATUS" -eq 1 ] || fail "a planted $planted: status $EXIT_STATUS"
    grep -qxF "Error: Could not save frame 1500 to out/frame-001500.png (out/frame-001500.png exists already); the replay stops" \
        "$REPLAY_DIR/stderr.txt" || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "a planted $planted: no message"; }
    [ "$(cat "$E2E_TMP/victim.txt")" = "someone else's file" ] || fail "a planted $planted: the file outside was written"
    [ "$planted" != file ] || [ "$(cat "$name")" = planted ] || fail "the planted file was overwritten"
    [ -e "$REPLAY_DIR/out/frame-001499.png" ] || fail "a planted $planted: the frames before it were not saved"
    [ -z "$(find "$REPLAY_DIR/out" -name '*.part')" ] || fail "a planted $planted: a part file was left"
done
echo "ok   a planted symlink, hard link, file or FIFO stops the replay, written through never"

# --- Ctrl-C and kill while frames are saved leave whole frames -------------------------------------
# Whether a PNG file is whole: its last chunk is IEND.
png_whole() { [ "$(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ]; }
for signal in INT TERM HUP; do
    REPLAY_DIR=$(make_workdir "signal-$signal")
    cp "$rec/run.nrec" "$REPLAY_DIR/"
    start_program "$REPLAY_DIR" --replay run.nrec --exit-at-end --frames out --frame-rate 1000
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        [ "$(find "$REPLAY_DIR/out" -name 'frame-*.png' 2>/dev/null | wc -l)" -ge 200 ] && break
        sleep 0.02
    done
    kill -"$signal" "$(program_pid)"
    wait_exit
    expected=$((128 + $(kill -l "$signal")))
    [ "$EXIT_STATUS" -eq "$expected" ] || fail "SIG$signal ended the replay with status $EXIT_STATUS, not $expected"
    for frame in "$REPLAY_DIR"/out/frame-*.png; do
        png_whole "$frame" || fail "SIG$signal left the cut frame $frame"
    done
    [ -z "$(find "$REPLAY_DIR/out" -name '*.part')" ] || fail "SIG$signal left a part file"
    echo "ok   SIG$signal ends the saving with status $expected, $(find "$REPLAY_DIR/out" -name 'frame-*.png' | wc -l) whole frames"
done

# --- a closed terminal closes the recording -----------------------------------------------------------
hup=$(make_workdir hup)
start_program "$hup" -geometry 160x120 --record run.nrec
find_window
sleep 0.5
kill -HUP "$(program_pid)"
wait_exit
[ "$EXIT_STATUS" -eq 129 ] || fail "SIGHUP ended the recording with status $EXIT_STATUS"
grep -q '^Recorded [0-9]* frames to run.nrec$' "$hup/stdout.txt" || fail "SIGHUP left the recording open"
replay "a recording ended by SIGHUP" "$hup/run.nrec" --replay-speed max
[ "$EXIT_STATUS" -eq 0 ] || fail "the recording ended by SIGHUP does not replay whole"
echo "ok   SIGHUP closes the recording: $(tail -n 1 "$REPLAY_DIR/stdout.txt")"

# --- start-ups that fail while recording -------------------------------------------------------------
# A missing objects file shows in the window with --gui-errors, as without --record, and no
# recording is left behind.
dir=$(make_workdir gui-missing)
start_program "$dir" --gui-errors --record r.nrec -o missing.txt
find_window_made
sleep 1
program_running || fail "--gui-errors --record with a missing objects file showed no window"
grep -q 'missing.txt' "$dir/stderr.txt" || fail "no message names the missing objects file"
send_keys Return
wait_exit
[ "$EXIT_STATUS" -eq 1 ] || fail "the error screen ended with status $EXIT_STATUS"
[ ! -e "$dir/r.nrec" ] || fail "a recording that never started left a file"
echo "ok   --gui-errors shows a recording's failed start-up in the window: $(tail -n 1 "$dir/stderr.txt")"
# On the error screen of a broken sky, kill still ends the program at once.
printf 'BM broken' >"$E2E_TMP/broken.bmp"
dir=$(SKY="$E2E_TMP/broken.bmp" make_workdir gui-sky)
start_program "$dir" --gui-errors --record r.nrec
find_window_made
sleep 1
program_running || fail "the error screen of a broken sky did not wait"
kill -TERM "$(program_pid)"
wait_exit 20
[ "$EXIT_STATUS" -eq 143 ] || fail "SIGTERM ended the error screen with status $EXIT_STATUS"
echo "ok   SIGTERM ends the error screen of a recording with status 143"

# --- a frame saved with a quit waiting behind it is saved whole ----------------------------------
# Ten thousand red obstacles take long to draw, and q cuts a drawing short; F12 just before q
# must still save every obstacle: as many red pixels as F12 alone saves of the same still scene.
awk 'BEGIN { state = 4711; print 10000
    for (i = 0; i < 10000; i++) {
        for (k = 0; k < 4; k++) { state = (state * 16807) % 2147483647; v[k] = state / 2147483647 }
        printf "SPHERE %d %.1f %.1f %.1f %.1f 0 1 0 0\n", 360 * v[0], -2400 + 4800 * v[1], -2400 + 4800 * v[2],
               1500 * v[3], 40 + 60 * v[3]
    } }' >"$E2E_TMP/red.txt"
dir=$(OBJECTS="$E2E_TMP/red.txt" make_workdir red)
start_program "$dir" -geometry 320x240
find_window
sleep 3
[ "$(save_frame)" = "$dir/nimbrel-0001.png" ] || fail "F12 alone saved nothing"
send_keys F12 q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "F12 then q ended with status $EXIT_STATUS"
grep -qx 'Saved nimbrel-0002.png' "$dir/stdout.txt" || fail "F12 just before q saved nothing"
red() { convert "$1" -fuzz 35% -fill white -opaque red -fill black +opaque white -format '%[fx:mean]' info:; }
alone=$(red "$dir/nimbrel-0001.png")
before_q=$(red "$dir/nimbrel-0002.png")
awk -v a="$alone" -v b="$before_q" 'BEGIN { exit !(a > 0.05 && b >= a - 0.02) }' ||
    fail "F12 before q saved $before_q of the picture red, F12 alone $alone: a frame cut short"
echo "ok   F12 just before q saves the whole frame: $before_q of it red, as $alone alone"
# The same in a replay that saves frames: q while they are saved leaves only whole ones.
start_program "$dir" -geometry 320x240 --record red.nrec
find_window
sleep 2
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the recording among red obstacles ended with status $EXIT_STATUS"
REPLAY_DIR=$(OBJECTS="$E2E_TMP/red.txt" make_workdir red-replay)
cp "$dir/red.nrec" "$REPLAY_DIR/run.nrec"
start_program "$REPLAY_DIR" --replay run.nrec --frames out --frame-rate 1000
# The replay's own window: the recording's has gone, and its number may or may not be taken again.
find_window_made
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    [ "$(find "$REPLAY_DIR/out" -name 'frame-*.png' 2>/dev/null | wc -l)" -ge 5 ] && break
    sleep 0.1
done
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "q ended the replay among red obstacles with status $EXIT_STATUS"
for frame in "$REPLAY_DIR"/out/frame-*.png; do
    share=$(red "$frame")
    awk -v a="$alone" -v b="$share" 'BEGIN { exit !(b >= 0.8 * a) }' ||
        fail "q left the saved frame $frame cut short: $share of it red, a whole frame $alone"
done
echo "ok   q while frames are saved leaves $(find "$REPLAY_DIR/out" -name 'frame-*.png' | wc -l) frames, each whole"
