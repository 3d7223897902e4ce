#!/usr/bin/env bash
# A replay's frames drawn with no window system: with DISPLAY unset, `--replay FILE --frames DIR`
# draws them off-screen (EGL on Mesa's surfaceless platform), with no X server and no GLUT, and
# saves as many frames as the same replay saves in a window under Xvfb, each the same byte for
# byte, with the same lines on standard output and error: a run recorded here (keys, the help
# panel, a pause, a single step) and the format 1 fixture. --headless does the same where a display
# is named, even one that does not exist. A start-up that fails says the same, with status 1, with
# no display as with one; what needs a window still says that there is no display.
source "$(dirname "$0")/lib.sh"

TOOL="python3 $(dirname "$0")/session_file.py"
FIXTURES=$(cd "$(dirname "$0")/fixtures" && pwd)
start_display

# --- a recorded run ---------------------------------------------------------------------------
rec=$(make_workdir record)
start_program "$rec" -geometry 320x240 --record run.nrec
find_window
wait_title 'Nimbrel\(v3\)'
send_keys d d x h
sleep 0.6
send_keys v space
sleep 0.3
send_keys period period space 2
sleep 0.6
send_keys h d
sleep 0.5
quit_with_q "the recording"
recorded=$(sed -n 's/^Recorded \([0-9]*\) frames to run.nrec$/\1/p' "$rec/stdout.txt")
[ -n "$recorded" ] || fail "the recording did not say how many frames it wrote"
echo "ok   recorded $recorded frames"

# Runs the program in folder DIR with no DISPLAY: run_without_display DIR ARGS...
run_without_display() {
    local dir=$1
    shift
    (
        unset DISPLAY
        cd "$dir" && exec timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" "$@" >"$dir/stdout.txt" 2>"$dir/stderr.txt"
    )
}

# Replays FILE in folder NAME: replay_in NAME WAY FILE ARGS... (WAY: x, none, or a DISPLAY value
# for --headless); sets REPLAY_DIR and EXIT_STATUS.
replay_in() {
    local name=$1 way=$2 file=$3
    shift 3
    REPLAY_DIR=$(make_workdir "$name")
    cp "$file" "$REPLAY_DIR/run.nrec"
    EXIT_STATUS=0
    case "$way" in
    x) (cd "$REPLAY_DIR" && exec timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" --replay run.nrec "$@" \
        >stdout.txt 2>stderr.txt) || EXIT_STATUS=$? ;;
    none) run_without_display "$REPLAY_DIR" --replay run.nrec "$@" || EXIT_STATUS=$? ;;
    *) (cd "$REPLAY_DIR" && DISPLAY=$way exec timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" --replay run.nrec "$@" \
        >stdout.txt 2>stderr.txt) || EXIT_STATUS=$? ;;
    esac
}

# Every frame of folder A's out/ equals the frame of the same name in B's, and both hold COUNT.
same_frames() {
    local a=$1 b=$2 count=$3 what=$4 frame
    [ "$(find "$a/out" -name 'frame-*.png' | wc -l)" -eq "$count" ] || fail "$what: the window saved not $count frames"
    [ "$(find "$b/out" -name 'frame-*.png' | wc -l)" -eq "$count" ] ||
        fail "$what: $(find "$b/out" -name 'frame-*.png' | wc -l) frames saved off-screen, not $count"
    for frame in "$a"/out/frame-*.png; do
        cmp -s "$frame" "$b/out/${frame##*/}" || fail "$what: ${frame##*/} differs from the window's"
    done
    cmp -s "$a/stdout.txt" "$b/stdout.txt" || fail "$what: standard output differs from the window's"
    cmp -s "$a/stderr.txt" "$b/stderr.txt" || fail "$what: standard error differs from the window's"
}

# --- the same frames with no display as in a window --------------------------------------------
for source in recorded fixture; do
    if [ "$source" = recorded ]; then
        file=$rec/run.nrec
    else
        file=$FIXTURES/fell-off-format1.nrec
    fi
    count=$($TOOL frames-at "$file" 60)
    replay_in "$source-x" x "$file" --frames out --exit-at-end
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "$source: the window's replay ended with status $EXIT_STATUS"; }
    windowed=$REPLAY_DIR
    # With no display the replay ends at its end by itself: there is no window to wait in.
    replay_in "$source-none" none "$file" --frames out
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "$source: the replay with no display ended with status $EXIT_STATUS"; }
    grep -q "^Replayed [0-9]* frames\$" "$REPLAY_DIR/stdout.txt" || fail "$source: no display: the replay did not end"
    same_frames "$windowed" "$REPLAY_DIR" "$count" "$source, no DISPLAY"
    echo "ok   $source: $count frames saved with no display, each equal to the window's (cmp)"
done

# --headless where a display is named: the X server's own, and one that does not exist.
replay_in headless-x "$DISPLAY" "$rec/run.nrec" --headless --frames out --exit-at-end
[ "$EXIT_STATUS" -eq 0 ] || fail "--headless with a display ended with status $EXIT_STATUS"
same_frames "$E2E_TMP/recorded-x" "$REPLAY_DIR" "$($TOOL frames-at "$rec/run.nrec" 60)" "--headless"
replay_in headless-nowhere :4711 "$rec/run.nrec" --frames out --frame-rate 10 --headless
[ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "--headless naming no X server ended with status $EXIT_STATUS"; }
[ "$(find "$REPLAY_DIR/out" -name 'frame-*.png' | wc -l)" -eq "$($TOOL frames-at "$rec/run.nrec" 10)" ] ||
    fail "--headless naming no X server saved not every frame"
echo "ok   --headless draws the same frames where a display is named, and needs none of it"

# --- a start-up that fails says the same with no display as with one -----------------------------
printf 'BM this is no picture' >"$E2E_TMP/broken.bmp"
printf '1\nSPHERE 0 0 0 100 20 20 1 0 0\n' >"$E2E_TMP/other-objects.txt"
# The recording without the sky's stamp: the sky image is read, and refused, by the start-up itself.
$TOOL set-text "$rec/run.nrec" "$E2E_TMP/unstamped-sky.nrec" sky ""
mkdir -p "$E2E_TMP/taken/out"
cp "$E2E_TMP/recorded-x/out/frame-000001.png" "$E2E_TMP/taken/out/"
failures=(
    "objects|OBJECTS=$E2E_TMP/other-objects.txt|$rec/run.nrec|^Error: Cannot replay: the objects file Resources/objects.txt differs from the one recorded|"
    "sky|SKY=$E2E_TMP/broken.bmp|$E2E_TMP/unstamped-sky.nrec|cannot be read or illegal format|"
    "not a recording||$E2E_TMP/empty.nrec|^Error: run.nrec is not a Nimbrel recording$|"
    "frames taken||$rec/run.nrec|^Error: Cannot save the frames: the folder .*/taken/out holds saved frames already|"
    "option||$rec/run.nrec|^Error: Option --fps needs a whole number of frames a second from 0 to 1000, not \"fast\"$|--fps fast"
)
printf '' >"$E2E_TMP/empty.nrec"
for row in "${failures[@]}"; do
    IFS='|' read -r what setting file message extra <<<"$row"
    for way in x none; do
        if [ -n "$setting" ]; then
            export "${setting%%=*}=${setting#*=}"
        fi
        folder=out
        [ "$what" = "frames taken" ] && folder=$E2E_TMP/taken/out
        # shellcheck disable=SC2086  # extra is a list of words
        replay_in "fail-$what-$way" "$way" "$file" --frames "$folder" --exit-at-end $extra
        unset OBJECTS SKY
        [ "$EXIT_STATUS" -eq 1 ] || fail "$what ($way): status $EXIT_STATUS, not 1"
        grep -q -- "$message" "$REPLAY_DIR/stderr.txt" || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "$what ($way): no \"$message\""; }
    done
    cmp -s "$E2E_TMP/fail-$what-x/stdout.txt" "$E2E_TMP/fail-$what-none/stdout.txt" ||
        fail "$what: standard output with no display differs from the window's"
    cmp -s "$E2E_TMP/fail-$what-x/stderr.txt" "$E2E_TMP/fail-$what-none/stderr.txt" || {
        diff "$E2E_TMP/fail-$what-x/stderr.txt" "$E2E_TMP/fail-$what-none/stderr.txt" >&2
        fail "$what: standard error with no display differs from the window's"
    }
    echo "ok   $what: the same message and status 1 with no display as with one"
done

# --- what needs a window still says there is no display ------------------------------------------
for args in "" "--replay run.nrec" "--replay run.nrec --headless"; do
    dir=$(make_workdir "window-$(tr -c 'a-z' '-' <<<"$args")")
    cp "$rec/run.nrec" "$dir/"
    status=0
    # shellcheck disable=SC2086  # args is a list of words
    run_without_display "$dir" $args || status=$?
    [ "$status" -eq 1 ] || fail "'$args' with no display: status $status, not 1"
    grep -q "^freeglut (.*): failed to open display ''$" "$dir/stderr.txt" ||
        { cat "$dir/stderr.txt" >&2; fail "'$args' with no display: not GLUT's message"; }
done
echo "ok   a start, and a replay without --frames, with no display end with GLUT's message, as before"
