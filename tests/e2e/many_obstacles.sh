#!/usr/bin/env bash
# The limit on the obstacles: a file of one record more than the limit stops start-up with status
# 1 and a message naming the count and the limit; a file at the limit starts, and q, Escape and
# closing the window through the window manager each end the program within a second of being
# sent, however long its frames take.
source "$(dirname "$0")/lib.sh"

LIMIT=10000

# An objects file of N spheres spread over the board at random heights (a fixed generator).
spheres_file() {
    local file="$E2E_TMP/spheres-$1.txt"
    awk -v n="$1" 'BEGIN {
        state = 4711
        print n
        for (i = 0; i < n; i++) {
            for (k = 0; k < 5; k++) { state = (state * 16807) % 2147483647; v[k] = state / 2147483647 }
            printf "SPHERE %d %.1f %.1f %.1f %.1f 0 %.2f %.2f 0.5\n", 360 * v[0], -2400 + 4800 * v[1],
                   -2400 + 4800 * v[2], 1500 * v[3], 40 + 120 * v[4], v[1], v[2]
        }
    }' >"$file"
    printf '%s' "$file"
}

# Microseconds since the epoch, from the shell itself (no process to start).
now_us() { echo "${EPOCHREALTIME/./}"; }

start_display

echo "== one record above the limit"
dir=$(OBJECTS=$(spheres_file $((LIMIT + 1))) make_workdir above-limit)
run_program "$dir"
[ "$EXIT_STATUS" -eq 1 ] || fail "above the limit: exit status $EXIT_STATUS, expected 1"
expect_file "above the limit: standard error" "$dir/stderr.txt" \
    "Error: Too many records in object file: $((LIMIT + 1)), the limit is $LIMIT"$'\n'

at_limit=$(spheres_file "$LIMIT")
close_window() { "$E2E_WM_DELETE" "$WID"; }

# quick_quit NAME ACTION...: starts the program on the file at the limit, waits until it draws
# (the title shows a rate), does the action and expects the program gone within a second.
# The time runs from the moment the action has been sent (xdotool and the close helper return
# once the server has it), so a loaded machine's slow start of the helper is not counted, to
# the moment the program has ended, which the shell's wait learns at once.
quick_quit() {
    local name=$1 start end watchdog ms
    shift
    echo "== $name at the limit"
    start_program "$(OBJECTS=$at_limit make_workdir "$name")"
    find_window
    wait_title 'FPS: [1-9]|FPS: 0\.[0-9]*[1-9]'
    "$@"
    start=$(now_us)
    # A program that does not end is stopped after a while, so that the wait ends too.
    (exec >/dev/null 2>&1; sleep 10; own_process "$NIMBREL_PID" && kill "$NIMBREL_PID") &
    watchdog=$!
    EXIT_STATUS=0
    wait "$NIMBREL_PID" || EXIT_STATUS=$?
    end=$(now_us)
    kill "$watchdog" 2>/dev/null || true
    ms=$(((end - start) / 1000))
    [ "$EXIT_STATUS" -eq 0 ] || fail "$name: exit status $EXIT_STATUS after $ms ms"
    [ "$ms" -lt 1000 ] || fail "$name: the program took $ms ms to end"
    echo "ok   $name ends the program with $LIMIT obstacles in $ms ms"
}

quick_quit key-q send_keys q
quick_quit key-escape send_keys Escape
quick_quit window-manager-close close_window
