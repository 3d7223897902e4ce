#!/usr/bin/env bash
# Runs the real program on the X display for a while under scripted input: every key of the
# usage banner, the arrow keys, the space bar, camera drags, right clicks (boosts), version
# switches back and forth, window reshapes down to a height of 1 pixel, and full screen on and
# off twice. It must then quit on "q" with status 0, and nothing on standard error may come from
# a sanitizer (or any other error report).
#   soak.sh <nimbrel executable> [seconds]
# Run it from the folder that holds Resources/, on a display of its own
# (tests/support/with-display.sh): the keys go to the focused window and the pointer is moved,
# which other windows would disturb.
set -uo pipefail
program=$1
seconds=${2:-20}

if [ -z "${DISPLAY:-}" ]; then
    echo "soak: no X display (DISPLAY is not set)" >&2
    exit 1
fi

source "$(dirname "$0")/../support/processes.sh"

title_pattern='^Tevrin - Nimbrel'
before=$(xdotool search --name "$title_pattern" 2>/dev/null | sort)

logs=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-soak.XXXXXX")
"$program" >"$logs/stdout" 2>"$logs/stderr" &
pid=$!

fail() {
    echo "soak: $*" >&2
    echo "---- standard error of the program:" >&2
    cat "$logs/stderr" >&2
    end_own_processes "$pid"
    rm -rf "$logs"
    exit 1
}

alive() { running_process "$pid"; }

# The window by the process id that the program records on it (_NET_WM_PID); otherwise the new
# window with the program's title.
find_window() {
    xdotool search --pid "$pid" 2>/dev/null | head -n 1 && return
    comm -13 <(echo "$before") <(xdotool search --name "$title_pattern" 2>/dev/null | sort) | head -n 1
}
wid=""
for _ in $(seq 1 200); do
    alive || fail "the program ended before its window appeared"
    wid=$(find_window)
    [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || fail "no window of process $pid appeared within 20 s"
echo "soak: window $wid of process $pid"

# Keys go to the focused window through XTEST, as typed keys do; without a window manager the
# focus is set here, and again before every burst since reshapes and full screen can move it.
focus() { xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"; }
keys() {
    focus
    xdotool key --delay 15 "$@" || fail "xdotool could not send the keys $*"
}
# The title names the version: waiting for it proves that the keys reach the program.
expect_version() {
    for _ in $(seq 1 150); do
        case "$(xdotool getwindowname "$wid" 2>/dev/null)" in
        *"(v$1)"*) return ;;
        esac
        sleep 0.02
    done
    fail "the title did not show version $1 after the key $1: $(xdotool getwindowname "$wid")"
}
drag() { # drag x0 y0 x1 y1 ... with the left button held
    focus
    xdotool mousemove --window "$wid" "$1" "$2" mousedown 1 || fail "xdotool could not press the left button"
    shift 2
    while [ $# -ge 2 ]; do
        xdotool mousemove --window "$wid" "$1" "$2" sleep 0.02 || fail "xdotool could not move the pointer"
        shift 2
    done
    xdotool mouseup 1 || fail "xdotool could not release the left button"
}
# X refuses a window size of 0 and xdotool takes 0 as "leave this side as it is", so the
# smallest reshape that reaches the program is 1 pixel.
resize() {
    xdotool windowsize "$wid" "$1" "$2" || fail "xdotool could not resize the window to $1 x $2"
    sleep 0.2
}

start=$SECONDS
rounds=0
while [ $((SECONDS - start)) -lt "$seconds" ]; do
    alive || fail "the program ended during the run (round $rounds)"
    # Every key of the banner except the quit keys, with upper-case look-alikes that do nothing.
    keys d d d c x x v v o o i u u y y plus plus minus minus space space D Q F
    keys Up Up Left Right Down Down
    # Versions back and forth, steering in each.
    keys 1 d Up
    expect_version 1
    keys 2 x Left
    expect_version 2
    keys 3 v Right
    expect_version 3
    keys 2 c 1 3
    expect_version 3
    # Right clicks: boosts.
    focus
    xdotool mousemove --window "$wid" 400 300 click --repeat 3 --delay 30 3 || fail "xdotool could not click"
    # Camera drags across the window, one beyond its edges, and one with the right button.
    drag 400 300 460 320 520 260 300 420 100 100
    drag 200 200 900 700 1000 50 0 0
    xdotool mousemove --window "$wid" 300 300 mousedown 3 mousemove --window "$wid" 350 350 mouseup 3 ||
        fail "xdotool could not drag with the right button"
    # Reshapes, down to the smallest height the server accepts, then back.
    resize 400 300
    resize 400 1
    resize 1 1
    resize 800 600
    # Full screen on and off, twice.
    keys f
    sleep 0.3
    keys f
    sleep 0.3
    keys f
    sleep 0.3
    keys f
    sleep 0.3
    rounds=$((rounds + 1))
done

alive || fail "the program ended during the run (round $rounds)"
title=$(xdotool getwindowname "$wid" 2>/dev/null)
echo "soak: $rounds rounds in $((SECONDS - start)) s; title \"$title\""
case "$title" in
*nan* | *NaN*) fail "the window title shows a NaN: $title" ;;
esac

keys q
for _ in $(seq 1 100); do
    alive || break
    sleep 0.1
done
if alive; then
    fail "the program did not end within 10 s of \"q\""
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after \"q\""

if grep -Eq 'Sanitizer|runtime error|^Error:|^OpenGL error' "$logs/stderr"; then
    fail "error reports on standard error"
fi
echo "soak: passed (exit status 0, no error reports)"
rm -rf "$logs"
exit 0
