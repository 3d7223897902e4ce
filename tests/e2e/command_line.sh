#!/usr/bin/env bash
# The options a user tries first: -h and --help print the banner and the options and inputs it
# leaves out, and end with status 0 without a window, even with no display at all; --version
# prints one line; GLUT's -geometry places and sizes the window, and the frames are drawn at that
# size.
source "$(dirname "$0")/lib.sh"

# Runs the program with no X display to reach; sets EXIT_STATUS, output in $dir/stdout.txt and
# $dir/stderr.txt.
run_without_display() {
    local dir=$1
    shift
    EXIT_STATUS=0
    (cd "$dir" && env -u DISPLAY -u XAUTHORITY timeout -k 5 30 "$NIMBREL" "$@" >stdout.txt 2>stderr.txt) ||
        EXIT_STATUS=$?
}

start_display

# The banner that start-up prints, the reference for --help.
dir=$(make_workdir reference)
start_program "$dir" -v2
find_window
quit_with_q
reference_v2=$(cat "$dir/stdout.txt")
dir=$(make_workdir reference-v3)
start_program "$dir"
find_window
quit_with_q "v3"
reference_v3=$(cat "$dir/stdout.txt")

# What help adds after the banner: the options and inputs that the banner leaves out.
more_help=$(cat <<'TEXT'
More options:
    -h, --help
           Print this help and end
    --version
           Print the program's version and end
    -geometry WxH+X+Y
           The window's size and place (Default: 800x600+100+100)
    --record FILE
           Write the session to FILE as it runs
    --replay FILE
           Play a session back from FILE
    --replay-speed F
           With --replay: play F times as fast as recorded, 0.25 to 64, or
           with max as fast as the machine draws (Default: 1)
    --frames DIR
           With --replay: save the picture at every 1/N s of recorded time
           into DIR, as fast as the machine draws
    --frame-rate N
           With --frames: N, the frames saved a second, 1 to 1000 (Default: 60)
    --exit-at-end
           With --replay: end the program when the replay is over
    --check
           With --replay: step every frame and compare every checksum, with no
           window and no display, then end
    --gui-errors
           Show a fatal start-up error in the window too
    --fps N
           Draw at most N frames a second, 0 as fast as it can (Default: 60)
More inputs:
    '0': back to normal animation speed
    space: pause/go on
    '.': one frame forward while paused
    ',': one frame back while paused
    'r': put the balloon back at its start
    'h': show/hide the help panel
    F12: save the frame as nimbrel-0001.png, ... in the working folder
    mouse wheel: zoom camera in/out
    right mouse button: boost the balloon upwards

-----------------------------------------------------------------------
TEXT
)

for option in -h --help; do
    dir=$(make_workdir "help$option")
    run_without_display "$dir" "$option"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$option: exit status $EXIT_STATUS"
    expect_file "$option: the start-up banner, then the rest" "$dir/stdout.txt" "$reference_v3"$'\n'"$more_help"$'\n'
    expect_file "$option: nothing on standard error" "$dir/stderr.txt" ""
done
dir=$(make_workdir help-v2)
run_without_display "$dir" -v2 --help -x
[ "$EXIT_STATUS" -eq 0 ] || fail "-v2 --help -x: exit status $EXIT_STATUS"
expect_file "-v2 --help -x: the banner of version 2, then the rest" "$dir/stdout.txt" \
    "$reference_v2"$'\n'"$more_help"$'\n'

dir=$(make_workdir version)
run_without_display "$dir" --version
[ "$EXIT_STATUS" -eq 0 ] || fail "--version: exit status $EXIT_STATUS"
expect_file "--version: one line" "$dir/stdout.txt" $'Nimbrel 1.0.0\n'
expect_file "--version: nothing on standard error" "$dir/stderr.txt" ""

# Any other option still needs the display, as before.
dir=$(make_workdir no-display)
run_without_display "$dir" -v1
[ "$EXIT_STATUS" -ne 0 ] || fail "-v1 without a display ended with status 0"
echo "ok   without help or version the program still needs a display (status $EXIT_STATUS)"

# The window's size and place as WxH+X+Y.
window_geometry() {
    local info
    info=$(xwininfo -id "$WID")
    field() { sed -n "s/^ *$1: *//p" <<<"$info" | head -n 1; }
    echo "$(field Width)x$(field Height)+$(field 'Absolute upper-left X')+$(field 'Absolute upper-left Y')"
}

# -geometry without a usable size: start_geometry.sh.

# -geometry: the window's place and size, and frames of that size.
dir=$(make_workdir geometry)
start_program "$dir" -geometry 400x300+600+50 -v1
find_window
wait_title '^Tevrin - Nimbrel\(v1\) \(FPS: '
geometry=$(window_geometry)
[ "$geometry" = 400x300+600+50 ] || fail "-geometry 400x300+600+50 gave a window of $geometry"
echo "ok   -geometry 400x300+600+50 gives a window of $geometry"
frame=$(save_frame)
[ "$(identify -format '%m %w %h' "$frame" 2>/dev/null)" = "PNG 400 300" ] ||
    fail "the saved frame is not 400 by 300"
echo "ok   the frames are drawn at 400 by 300"
quit_with_q
grep -q 'Illegal' "$dir/stderr.txt" && fail "-geometry reached the program's own options: $(cat "$dir/stderr.txt")"
echo "ok   GLUT took -geometry out of the options"
