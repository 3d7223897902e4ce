#!/usr/bin/env bash
# A window manager that is gone without cleaning up (killed with SIGKILL, or any client leaving
# its mark) leaves _NET_SUPPORTING_WM_CHECK on the root window naming a window that no longer
# exists. The program starts all the same, as on a bare X server, and removes only that stale
# mark; the mark of a living window manager stays as it is.
source "$(dirname "$0")/lib.sh"
: "${E2E_STALE_WM_CHECK:?E2E_STALE_WM_CHECK must name the stale mark helper}"

check_of_root() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# //p'; }

# Starts the program, expects its window and q to end it with status 0.
starts_and_quits() {
    start_program "$(make_workdir "$1")"
    find_window
    wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [0-9]+\.[0-9]{6}\)$'
    quit_with_q "$1"
    grep -q 'X Error' "$RUN_DIR/stderr.txt" && fail "$1: $(cat "$RUN_DIR/stderr.txt")"
    echo "ok   $1: the program starts and quits with status 0"
}

start_display

# A mark set by a client, naming a window that no longer exists.
stale=$("$E2E_STALE_WM_CHECK")
[ "$(check_of_root)" = "$stale" ] || fail "the stale mark was not set: $(check_of_root)"
starts_and_quits stale-mark
[ -z "$(check_of_root)" ] || fail "the stale mark stayed: $(check_of_root)"
echo "ok   the stale mark ($stale) is gone"

# A living window manager's mark is left alone.
start_window_manager
wm_pid=${E2E_PIDS[-1]}
living=$(check_of_root)
[ -n "$living" ] || fail "openbox set no _NET_SUPPORTING_WM_CHECK"
starts_and_quits living-openbox
[ "$(check_of_root)" = "$living" ] || fail "openbox's mark changed to $(check_of_root), not $living"
echo "ok   openbox's mark ($living) stays"

# openbox killed with SIGKILL leaves its mark behind.
openbox_pid=$(pgrep -P "$wm_pid" -x openbox || true)
[ -n "$openbox_pid" ] || fail "no openbox process under $wm_pid"
kill -KILL "$openbox_pid"
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    running_process "$openbox_pid" || break
    sleep 0.1
done
[ "$(check_of_root)" = "$living" ] || fail "killed openbox left no mark: $(check_of_root)"
starts_and_quits killed-openbox
[ -z "$(check_of_root)" ] || fail "killed openbox's mark stayed: $(check_of_root)"
echo "ok   killed openbox's mark is gone"
