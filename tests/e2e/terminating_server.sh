#!/usr/bin/env bash
# The program starts on an X server that ends with its last client (Xvfb -terminate, as a bare
# xinit session or a kiosk does): the connection on which it checks the window manager's mark
# stays open until GLUT has its own, so the server never sees its last client leave in between.
# Each start is on a new such server, which ends once the program has ended.
source "$(dirname "$0")/lib.sh"

FIXTURE="$(cd "$(dirname "$0")/fixtures" && pwd)/paused-v1-format2.nrec"
STARTS=4

for ((start = 1; start <= STARTS; ++start)); do
    fd_file="$E2E_TMP/display-$start"
    : >"$fd_file"
    # No client may touch the server before the program: the first one to leave would end it.
    timeout -k 5 "$E2E_LIFETIME" Xvfb -displayfd 3 -terminate -nolisten tcp -screen 0 640x480x24 \
        3>"$fd_file" 2>"$E2E_TMP/xvfb-$start.log" &
    server=$!
    E2E_PIDS+=("$server")
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        grep -q '^[0-9][0-9]*$' "$fd_file" 2>/dev/null && break
        sleep 0.1
    done
    grep -q '^[0-9][0-9]*$' "$fd_file" || { cat "$E2E_TMP/xvfb-$start.log" >&2; fail "Xvfb -terminate did not start"; }
    export DISPLAY=":$(head -n 1 "$fd_file")"
    dir=$(make_workdir "start-$start")
    cp "$FIXTURE" "$dir/run.nrec"
    run_program "$dir" --replay run.nrec --replay-speed max --exit-at-end
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$dir/stderr.txt" >&2; fail "start $start on Xvfb -terminate: status $EXIT_STATUS"; }
    grep -q '^Replayed [0-9]* frames$' "$dir/stdout.txt" || fail "start $start on Xvfb -terminate: nothing replayed"
    # The program was the server's only client: the server ends with it.
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        running_process "$server" || break
        sleep 0.1
    done
    running_process "$server" && fail "start $start: the server did not end with its last client"
    echo "ok   start $start on Xvfb -terminate ($DISPLAY): the program ran, and the server ended after it"
done
