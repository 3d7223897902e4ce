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

now_ms() { date +%s%3N; }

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
quick_quit() {
    local name=$1 start end i
    shift
    echo "== $name at the limit"
    start_program "$(OBJECTS=$at_limit make_workdir "$name")"
    find_window
    wait_title 'FPS: [1-9]|FPS: 0\.[0-9]*[1-9]'
    start=$(now_ms)
    "$@"
    for ((i = 0; i < 300; ++i)); do
        program_running || break
        sleep 0.01
    done
    end=$(now_ms)
    wait_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "$name: exit status $EXIT_STATUS"
    [ $((end - start)) -lt 1000 ] || fail "$name: the program took $((end - start)) ms to end"
    echo "ok   $name ends the program with $LIMIT obstacles in $((end - start)) ms"
}

start_display
quick_quit key-q send_keys q
quick_quit key-escape send_keys Escape
quick_quit window-manager-close close_window
