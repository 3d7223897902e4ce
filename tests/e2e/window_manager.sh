#!/usr/bin/env bash
# The program under a real window manager (openbox, driven with wmctrl and xdotool): iconified
# it draws nothing and leaves the CPU nearly idle, and its title's frame rate moves again once
# it is restored; full screen, a resize by the window manager and its close button work.
source "$(dirname "$0")/lib.sh"

# Most of a core that the program may use while nobody can see it, in percent.
HIDDEN_CPU_LIMIT=5
# Seconds over which the CPU use is measured.
MEASURE_SECONDS=4

wm_state() { xprop -id "$WID" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'; }

# Waits until the window manager reports the state (Normal or Iconic).
wait_wm_state() {
    local i
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        [ "$(wm_state)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the window did not become $1 (it is $(wm_state))"
}

rate_of() { sed -E 's/.*\(FPS: ([0-9.]+)\)$/\1/' <<<"$1"; }

start_display
start_window_manager
start_program "$(make_workdir run)"
find_window
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [0-9]+\.[0-9]{6}\)$'
pid=$(program_pid)
[ -n "$pid" ] || fail "no program process under $NIMBREL_PID"
sleep 1
echo "ok   CPU while shown: $(cpu_percent "$pid" 2) % of a core"

# Iconified: nothing is drawn, each idle call sleeps, and the title keeps its last rate.
xdotool windowminimize "$WID"
wait_wm_state Iconic
sleep 1
hidden_title=$(window_title)
cpu=$(cpu_percent "$pid" "$MEASURE_SECONDS")
echo "     CPU while iconified: $cpu % of a core over $MEASURE_SECONDS s"
awk -v c="$cpu" -v l="$HIDDEN_CPU_LIMIT" 'BEGIN { exit !(c <= l) }' ||
    fail "the iconified program uses $cpu % of a core (at most $HIDDEN_CPU_LIMIT % allowed)"
echo "ok   iconified, the program uses $cpu % of a core"
[ "$(window_title)" = "$hidden_title" ] || fail "the title changed while no frame was drawn: $(window_title)"
echo "ok   the title stays \"$hidden_title\" while iconified"
program_running || fail "the program ended while iconified"

# Restored: drawing resumes and the title's rate moves again.
wmctrl -i -a "$WID"
wait_wm_state Normal
moved=""
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    title=$(window_title)
    if [ "$(rate_of "$title")" != "$(rate_of "$hidden_title")" ]; then
        moved=$title
        break
    fi
    sleep 0.1
done
[ -n "$moved" ] || fail "the title's rate stayed at $(rate_of "$hidden_title") after restoring"
echo "ok   restored, the title moves on: \"$moved\""
[[ "$moved" =~ ^Tevrin\ -\ Nimbrel\(v3\)\ \(FPS:\ [0-9]+\.[0-9]{6}\)$ ]] || fail "title \"$moved\""

# Full screen through the window manager, and back to the start size.
screen=$(xdotool getdisplaygeometry | tr ' ' 'x')
send_keys f
wait_size "$screen"
echo "ok   f fills the screen ($screen)"
send_keys f
wait_size 800x600
echo "ok   f again gives back the 800 by 600 window"

# A resize by the window manager: the program draws its frames at the new size.
wmctrl -i -r "$WID" -e 0,40,40,640,480
wait_size 640x480
sleep 0.5
file=$(save_frame)
[ "$(identify -format '%w %h' "$file")" = '640 480' ] || fail "ImageMagick reads the frame as $(identify -format '%w %h' "$file")"
echo "ok   resized by the window manager, the program saves 640 by 480 frames"

# The window manager's close button (the same request wmctrl -c makes of it).
wmctrl -i -c "$WID"
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the window manager closed the window"
echo "ok   closing through the window manager ends the program with status 0"
