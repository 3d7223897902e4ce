#!/usr/bin/env bash
# A hostile client flips the program's window between 800 by 600 and 32767 by 32767 every 0 to
# 3 ms (hostile_resize.cpp), on a bare X server and under openbox (E2E_CASE=wm), and ends the race
# at 640 by 480. The window the scene is drawn in is sized by the program alone, never past what
# the renderer can draw, so the program survives: it keeps running; of the race's backlog of
# reports it acts only on the newest, so the last size given stands (no stale size comes back
# later), the drawn window follows it, q answers at once and the memory stays low. Sized by
# another client, the drawn window is fitted back to the frame.
source "$(dirname "$0")/lib.sh"
: "${E2E_HOSTILE_RESIZE:?E2E_HOSTILE_RESIZE must name the hostile client}"

RACE_SECONDS=${RACE_SECONDS:-8}
# Longest that q may take after the race, in milliseconds (a few ms on a quiet machine; seconds
# when the backlog was worked through one report at a time).
QUIT_LIMIT_MS=1500
# Most memory the program may have held at its peak, in MB (about 110 MB unsanitized; GBs when
# the stale reports had it draw at the largest size).
PEAK_LIMIT_MB=600

peak_mb() { awk '/^VmHWM:/ { printf "%d", $2 / 1024 }' "/proc/$1/status"; }

start_display
[ "${E2E_CASE:-}" = wm ] && start_window_manager
start_program "$(make_workdir run)"
find_window
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [0-9]+\.[0-9]{6}\)$'
wait_drawn_size 800x600
pid=$(program_pid)
[ -n "$pid" ] || fail "no program process under $NIMBREL_PID"

# Sized by another client, the drawn window is given the frame's size again.
drawn_id=$(xwininfo -id "$WID" -children | awk '/^ +0x[0-9a-f]+ / { print $1; exit }')
[ -n "$drawn_id" ] || fail "the window has no drawn window"
xdotool windowsize "$drawn_id" 100 100
wait_drawn_size 800x600
echo "ok   the drawn window, sized to 100x100 by another client, is fitted back to 800x600"

flips=$("$E2E_HOSTILE_RESIZE" "$WID" "$RACE_SECONDS" 640x480) ||
    fail "the window went away during the race: $(cat "$RUN_DIR/stderr.txt")"
program_running || fail "the program ended during the race: $(tail -n 5 "$RUN_DIR/stderr.txt")"
echo "ok   the program survived $flips flips in $RACE_SECONDS s"

# The last size given stands: looked at for 2.5 s, the window keeps it and the drawn window
# follows it.
wait_size 640x480
wait_drawn_size 640x480
for ((i = 0; i < 25; ++i)); do
    size=$(window_size)
    [ "$size" = 640x480 ] || fail "$((i * 100)) ms after the race the window is $size, not the 640x480 given last"
    sleep 0.1
done
[ "$(drawn_size)" = 640x480 ] || fail "the drawn window is $(drawn_size) after the race"
wait_title_moves "the race"
echo "ok   after the race the last size given, 640x480, stands and is drawn"

# The race left no backlog behind, and held little memory at its peak.
peak=$(peak_mb "$pid")
if [ "${NIMBREL_SANITIZED:-0}" != 1 ]; then
    [ "$peak" -le "$PEAK_LIMIT_MB" ] || fail "the program held $peak MB at its peak (at most $PEAK_LIMIT_MB MB allowed)"
fi
"$E2E_HOSTILE_RESIZE" "$WID" "$RACE_SECONDS" 640x480 >/dev/null ||
    fail "the window went away during the second race"
start_ns=$(date +%s%N)
send_keys q
wait_exit
took=$((($(date +%s%N) - start_ns) / 1000000))
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after q"
[ "$took" -le "$QUIT_LIMIT_MS" ] || fail "q took $took ms after the race (at most $QUIT_LIMIT_MS ms allowed)"
echo "ok   q right after a race ends the program in $took ms; its peak memory was $peak MB"
