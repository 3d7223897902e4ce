#!/usr/bin/env bash
# The program never holds the X server: stopped (SIGSTOP, as Ctrl-Z in a terminal or a debugger's
# breakpoint stops it) at STOPS random moments while it draws, it leaves every other client
# served. After each stop, xdpyinfo (a whole connection and its round trips) must finish within a
# second; then the program goes on (SIGCONT). It still draws and quits on q at the end.
source "$(dirname "$0")/lib.sh"

STOPS=${STOPS:-300}

start_display
start_program "$(make_workdir run)"
find_window
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [0-9]+\.[0-9]{6}\)$'
pid=$(program_pid)
[ -n "$pid" ] || fail "no program process under $NIMBREL_PID"

frozen=0
for ((i = 1; i <= STOPS; ++i)); do
    # A random moment within the next 20 ms: a few frames' time.
    sleep "0.0$((RANDOM % 20))"
    kill -STOP "$pid"
    if ! timeout 1 xdpyinfo >/dev/null 2>&1; then
        frozen=$((frozen + 1))
    fi
    kill -CONT "$pid"
done
[ "$frozen" -eq 0 ] || fail "other clients waited more than a second at $frozen of $STOPS stops"
echo "ok   at each of $STOPS stops another client's round trips finished within a second"

program_running || fail "the program ended while it was stopped and resumed"
wait_title_moves "the stops"
echo "ok   the program draws on after the stops"
quit_with_q
