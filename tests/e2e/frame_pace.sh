#!/usr/bin/env bash
# The frame cap: by default the program draws about 60 frames a second, which the title shows,
# and uses a fraction of what drawing as fast as it can costs; --fps sets the cap and --fps 0
# draws unpaced. Paused with nothing changing it draws nothing and leaves the CPU nearly idle;
# a key draws again. The bounds are generous, so that a loaded machine does not fail them.
source "$(dirname "$0")/lib.sh"

# Seconds over which the CPU use is measured.
MEASURE_SECONDS=4
# Most of a core that the paused program may use, in percent.
PAUSED_CPU_LIMIT=5
# Most of a core that 60 frames a second of the start view may use (one llvmpipe core draws it
# several times as fast), in percent.
CAPPED_CPU_LIMIT=150

rate_of() { sed -E 's/.*\(FPS: ([0-9.]+)\)$/\1/' <<<"$1"; }
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

# Waits until the title's rate has settled (the average spans 99 frames) and prints it.
settled_rate() {
    sleep 2.5
    rate_of "$(window_title)"
}

start_display

# The default cap.
start_program "$(make_workdir capped)"
find_window
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [0-9]+\.[0-9]{6}\)$'
rate=$(settled_rate)
within "$rate" 30 66 || fail "with the default cap the title shows $rate frames a second, not about 60"
echo "ok   the title shows $rate frames a second with the default cap"
pid=$(program_pid)
[ -n "$pid" ] || fail "no program process under $NIMBREL_PID"
cpu=$(cpu_percent "$pid" "$MEASURE_SECONDS")
within "$cpu" 0 "$CAPPED_CPU_LIMIT" || fail "at the default cap the program uses $cpu % of a core"
echo "ok   at the default cap the program uses $cpu % of a core (at most $CAPPED_CPU_LIMIT % allowed)"

# Paused, nothing changes: nothing is drawn and the title keeps its rate.
send_keys space
sleep 1
paused_title=$(window_title)
cpu=$(cpu_percent "$pid" "$MEASURE_SECONDS")
within "$cpu" 0 "$PAUSED_CPU_LIMIT" || fail "paused, the program uses $cpu % of a core"
echo "ok   paused, the program uses $cpu % of a core (at most $PAUSED_CPU_LIMIT % allowed)"
[ "$(window_title)" = "$paused_title" ] || fail "the title changed while no frame was drawn: $(window_title)"
# A key draws again: "h" shows the help panel, which the window then shows.
grab_window "$E2E_TMP/before.bmp"
send_keys h
sleep 0.5
grab_window "$E2E_TMP/after.bmp"
expect_changed "the help panel drawn on a key while paused" "$E2E_TMP/before.bmp" "$E2E_TMP/after.bmp" 300x300+0+0 1000
quit_with_q "paused"

# --fps 30 halves the rate; --fps 0 draws as fast as it can.
start_program "$(make_workdir thirty)" --fps 30
find_window
rate=$(settled_rate)
within "$rate" 15 33 || fail "with --fps 30 the title shows $rate frames a second"
echo "ok   with --fps 30 the title shows $rate frames a second"
quit_with_q "--fps 30"
if [ "${NIMBREL_SANITIZED:-0}" != 1 ]; then
    start_program "$(make_workdir unpaced)" --fps 0
    find_window
    rate=$(settled_rate)
    within "$rate" 75 100000 || fail "with --fps 0 the title shows $rate frames a second, no more than capped"
    echo "ok   with --fps 0 the title shows $rate frames a second"
    quit_with_q "--fps 0"
fi
