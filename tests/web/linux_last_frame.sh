#!/usr/bin/env bash
# The last frame of a replay as the Linux program shows it: the recording replayed on a private X
# server until "Replayed N frames", its window grabbed while it holds the last frame, then q.
# Usage: NIMBREL=build/nimbrel NIMBREL_RESOURCES=build/Resources E2E_PROBE=... \
#        bash tests/web/linux_last_frame.sh RECORDING OUT.png
set -euo pipefail
recording=$(realpath "$1")
out=$(realpath -m "$2")
source "$(dirname "$0")/../e2e/lib.sh"
start_display
dir=$(make_workdir replay)
cp "$recording" "$dir/run.nrec"
start_program "$dir" --replay run.nrec
find_window_made
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    grep -q '^Replayed ' "$dir/stdout.txt" && break
    program_running || fail "the replay ended before its last frame: $(cat "$dir/stderr.txt")"
    sleep 0.1
done
grep -q '^Replayed ' "$dir/stdout.txt" || fail "the replay did not reach its end"
# The last frame is drawn in the frame that says so; a moment later it is on the screen.
sleep 0.5
grab_window "$E2E_TMP/last.bmp"
convert "$E2E_TMP/last.bmp" "png:$out"
quit_with_q "the replay held at its end"
