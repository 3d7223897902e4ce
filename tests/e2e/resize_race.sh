#!/usr/bin/env bash
# A hostile client flips the program's window between 800 by 600 and 32767 by 32767 every 0 to
# 3 ms (hostile_resize.cpp), on a bare X server and under openbox (E2E_CASE=wm). The window the
# scene is drawn in is sized by the program alone, never past what the renderer can draw, so the
# program survives: it keeps running, and once the window is back at 800 by 600 it draws there
# and quits on q.
source "$(dirname "$0")/lib.sh"
: "${E2E_HOSTILE_RESIZE:?E2E_HOSTILE_RESIZE must name the hostile client}"

RACE_SECONDS=${RACE_SECONDS:-15}

start_display
[ "${E2E_CASE:-}" = wm ] && start_window_manager
start_program "$(make_workdir run)"
find_window
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [0-9]+\.[0-9]{6}\)$'
wait_drawn_size 800x600

flips=$("$E2E_HOSTILE_RESIZE" "$WID" "$RACE_SECONDS") ||
    fail "the window went away during the race: $(cat "$RUN_DIR/stderr.txt")"
sleep 0.5
program_running || fail "the program ended during the race: $(tail -n 5 "$RUN_DIR/stderr.txt")"
echo "ok   the program survived $flips flips in $RACE_SECONDS s"

# The race may have ended on the large size, which the program has answered with its largest:
# the window is given its usual size once more, and the drawn window follows.
xdotool windowsize "$WID" 800 600
wait_size 800x600
wait_drawn_size 800x600
wait_title_moves "the race"
echo "ok   it draws on at 800 by 600"
quit_with_q
