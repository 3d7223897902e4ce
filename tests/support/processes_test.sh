#!/usr/bin/env bash
# The test scripts' cleanup signals only processes that they started and that still run: a
# number kept from a process that has ended, or a process that is no longer theirs, is left alone.
set -uo pipefail
source "$(dirname "$0")/processes.sh"

failures=0
check() {
    if eval "$2"; then
        echo "ok   $1"
    else
        echo "FAIL: $1" >&2
        failures=$((failures + 1))
    fi
}

work=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-processes.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A running child, a program run by a child (as timeout runs the program), and a child that has
# ended and been waited for.
sleep 30 &
child=$!
timeout 60 sleep 30 &
runner=$!
for _ in $(seq 50); do
    grandchild=$(pgrep -P "$runner" || true)
    [ -n "$grandchild" ] && break
    sleep 0.1
done
true &
ended=$!
wait "$ended"
# Another process, once started by a subshell of this script that has since ended: it lives on
# under another parent, as an unrelated process that got a kept number would.
(sleep 30 & echo $! >"$work/stranger")
stranger=$(cat "$work/stranger")

check "a running child is one's own" 'own_process "$child" && running_process "$child"'
check "a child's child is one's own" '[ -n "$grandchild" ] && running_process "$grandchild"'
check "an ended child is not one's own" '! own_process "$ended"'
check "another parent's process is not one's own" '! own_process "$stranger"'

end_own_processes "$child" "$grandchild" "$ended" "$stranger"
check "the cleanup ends one's own child" '! kill -0 "$child" 2>/dev/null'
wait "$runner"
check "the cleanup ends a child's child" '! kill -0 "$grandchild" 2>/dev/null'
# Time for a signalled process to end, had it been signalled.
sleep 0.5
check "the cleanup leaves another parent's process running" 'read_process "$stranger" && [ "$CHILD_STATE" != Z ]'
kill "$stranger" 2>/dev/null

[ "$failures" -eq 0 ]
