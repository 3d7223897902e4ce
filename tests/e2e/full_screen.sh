#!/usr/bin/env bash
# Full screen with "f", on a bare X server and under openbox (E2E_CASE=wm): the window and the
# window the scene is drawn in cover the screen exactly, and "f" again gives back the fixed start
# size and place, 800 by 600 at (100, 100), whatever the window had before.
source "$(dirname "$0")/lib.sh"

# The window's size and place as WxH+X+Y, as the screen shows it.
window_geometry() {
    local info
    info=$(xwininfo -id "$WID")
    field() { sed -n "s/^ *$1: *//p" <<<"$info" | head -n 1; }
    echo "$(field Width)x$(field Height)+$(field 'Absolute upper-left X')+$(field 'Absolute upper-left Y')"
}

wait_geometry() {
    local i geometry=""
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        geometry=$(window_geometry)
        [ "$geometry" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: the window is $geometry, not $1"
}

start_display
[ "${E2E_CASE:-}" = wm ] && start_window_manager
screen=$(xdotool getdisplaygeometry | tr ' ' x)
start_program "$(make_workdir run)" -geometry 500x400+50+60
find_window
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [0-9]+\.[0-9]{6}\)$'

send_keys f
wait_geometry "$screen+0+0" "full screen"
wait_drawn_size "$screen"
echo "ok   full screen: the window and the drawn window cover the screen, $screen at (0, 0)"

send_keys f
wait_size 800x600
wait_drawn_size 800x600
if [ "${E2E_CASE:-}" != wm ]; then
    # Under a window manager the place is the frame's, which it decorates.
    wait_geometry "800x600+100+100" "back from full screen"
fi
echo "ok   back from full screen: the start size 800x600 (at $(window_geometry | cut -d+ -f2-))"
quit_with_q
