#!/usr/bin/env bash
# The memory F12 adds: on a 4096 by 4096 window (48 MiB a frame), each press reads the frame back
# once and encodes it from there into the file, so the peak resident memory of the press stays
# near one copy of the frame plus libpng's and zlib's small buffers; a frame held three times
# over (the read-back, an encoded copy and a copy of that) would add three. The peak is taken
# from /proc/PID/status (VmHWM), reset to the resident size just before each press.
source "$(dirname "$0")/lib.sh"

# AddressSanitizer shadows every allocation and keeps freed ones in quarantine, so a build with it
# adds more than the program itself does: the figure is taken from the build without it.
if [ "${NIMBREL_SANITIZED:-0}" = 1 ]; then
    echo "SKIP: $NIMBREL is built with AddressSanitizer, whose own bookkeeping would be measured too"
    exit 77
fi

SIDE=4096
FRAME_KB=$((SIDE * SIDE * 3 / 1024))
# Room beyond the one copy: zlib's deflate state and libpng's rows are well under a megabyte.
SLACK_KB=4096
PRESSES=3

E2E_SCREEN=4200x4200x24 start_display
start_program "$(make_workdir big)" -geometry "${SIDE}x${SIDE}+0+0"
find_window
wait_size "${SIDE}x${SIDE}"
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [1-9]'
pid=$(program_pid)
if ! echo 5 >"/proc/$pid/clear_refs" 2>"$E2E_TMP/clear_refs.txt"; then
    echo "SKIP: the peak memory of the program cannot be reset here ($(cat "$E2E_TMP/clear_refs.txt"))"
    exit 77
fi

status_kb() { awk -v field="$1:" '$1 == field { print $2 }' "/proc/$pid/status"; }

for ((k = 1; k <= PRESSES; ++k)); do
    echo 5 >"/proc/$pid/clear_refs"
    before=$(status_kb VmRSS)
    frame=$(save_frame)
    peak=$(status_kb VmHWM)
    added=$((peak - before))
    echo "press $k: resident $before kB before, peak $peak kB, added $added kB; one frame is $FRAME_KB kB"
    [ "$added" -le $((FRAME_KB + SLACK_KB)) ] ||
        fail "press $k added $added kB at its peak, more than one frame ($FRAME_KB kB) and $SLACK_KB kB"
    # The one copy is there: a figure far below it would mean the peak missed the press.
    [ "$added" -ge $((FRAME_KB / 2)) ] || fail "press $k added only $added kB: the peak did not see the read-back"
    [ "$(identify -format '%m %wx%h' "$frame")" = "PNG ${SIDE}x${SIDE}" ] || fail "the saved frame is not whole"
    rm -f "$frame"
done
echo "ok   each press adds about one frame at its peak"

quit_with_q
