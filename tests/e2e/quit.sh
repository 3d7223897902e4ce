#!/usr/bin/env bash
# The ways to end the program: "q", Escape and closing the window through the window manager
# all end it with status 0; keys that look alike (upper-case Q) leave it running.
source "$(dirname "$0")/lib.sh"

# quit_case NAME ACTION...: runs the program, does the action to its window, expects status 0.
quit_case() {
    local name=$1
    shift
    echo "== $name"
    start_program "$(make_workdir "$name")"
    find_window
    # Keys without a binding do nothing but redraw.
    send_keys Q 4 w
    sleep 0.5
    program_running || fail "$name: the program ended on a key that has no quit binding"
    "$@"
    wait_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "$name: exit status $EXIT_STATUS"
    echo "ok   $name ends the program with status 0"
}

close_window() { "$E2E_WM_DELETE" "$WID"; }

start_display
quit_case key-q send_keys q
quit_case key-escape send_keys Escape
quit_case window-manager-close close_window
