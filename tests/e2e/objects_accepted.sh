#!/usr/bin/env bash
# Objects files as editors write them start the program: a UTF-8 byte-order mark first, Windows
# line ends, a sphere of radius 0. Each run reaches its first frame with no error report, and q
# ends it with status 0.
source "$(dirname "$0")/lib.sh"

accepted_case() {
    local name=$1 contents=$2 dir
    echo "== $name"
    printf '%s' "$contents" >"$E2E_TMP/objects-$name.txt"
    dir=$(OBJECTS="$E2E_TMP/objects-$name.txt" make_workdir "$name")
    start_program "$dir"
    find_window
    wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: '
    quit_with_q "$name"
    if grep -E '^(Error|File|Shape name)' "$dir/stderr.txt"; then
        fail "$name: a report on standard error (above)"
    fi
    echo "ok   $name: started and ended cleanly"
}

start_display
accepted_case byte-order-mark $'\xEF\xBB\xBF2\r\nSPHERE 0 0 0 300 200 0 1 0 0\r\nSPHERE 45 -1000 1000 150 100 0 0 0.5 1\r\n'
accepted_case radius-zero $'1\nSPHERE 0 0 0 300 0 0 1 0 0\n'
