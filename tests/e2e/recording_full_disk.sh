#!/usr/bin/env bash
# A recording on a disk that fills up: the write that fails says so once and stops the recording,
# the program goes on, and Ctrl-C (SIGINT) still ends it with status 130, as during any recording.
# Mounting needs root: without it the test is skipped (exit status 77) and says why.
source "$(dirname "$0")/lib.sh"

disk="$E2E_TMP/disk"
mount_small_disk "$disk" 1m

start_display
run=$(make_workdir run)
start_program "$run" -geometry 320x240 --record "$disk/run.nrec"
find_window
# The disk is filled to its last byte: the next block of the recording cannot be written.
dd if=/dev/zero of="$disk/filler" bs=64k status=none 2>/dev/null || true
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    grep -q '^Warning: Could not write the recording .*; the recording stops here$' "$run/stderr.txt" && break
    sleep 0.1
done
grep -q '^Warning: Could not write the recording .*: No space left on device; the recording stops here$' \
    "$run/stderr.txt" || fail "the failed write was not reported: $(cat "$run/stderr.txt")"
sleep 0.5
program_running || fail "the program ended when its recording could not be written"
echo "ok   a write to the full disk stops the recording, with its reason, and the program goes on"

kill -INT "$(program_pid)"
wait_exit
[ "$EXIT_STATUS" -eq 130 ] || fail "exit status $EXIT_STATUS after SIGINT, expected 130"
echo "ok   Ctrl-C still ends the program, with status 130"
