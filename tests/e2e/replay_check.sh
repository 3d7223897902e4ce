#!/usr/bin/env bash
# A recording checked with --check, with no display: DISPLAY unset, so any window, any GLUT start
# or any GL call would end the run. A good recording of several seconds is stepped whole and says
# what a replay says, well under a second; a diverged, a damaged and a cut one are refused as a
# replay refuses them, with the same messages and status.
source "$(dirname "$0")/lib.sh"

TOOL="python3 $(dirname "$0")/session_file.py"
start_display

# --- a recorded run of several seconds, with keys, the mouse, the wheel and a resize ------------
rec=$(make_workdir record)
start_program "$rec" -geometry 320x240 --record run.nrec
find_window
wait_title 'Nimbrel\(v3\)'
send_keys d d x plus plus
wheel 4 3
xdotool mousemove --window "$WID" 100 100 mousedown 1 mousemove --window "$WID" 160 120 \
    mousemove --window "$WID" 200 90 mouseup 1 2>/dev/null || true
sleep 1
xdotool windowsize "$WID" 400 300 2>/dev/null || true
send_keys space period period comma space 2
sleep 1.5
send_keys 3 v v
sleep 2
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the recording run ended with status $EXIT_STATUS"
recorded=$(sed -n 's/^Recorded \([0-9]*\) frames to run.nrec$/\1/p' "$rec/stdout.txt")
[ -n "$recorded" ] || fail "the recording did not say how many frames it wrote"
[ "$recorded" -ge 120 ] || fail "the recording holds only $recorded frames"
echo "ok   recorded $recorded frames"

# Checks a copy of FILE with no display in a fresh folder: check NAME FILE. Sets CHECK_DIR,
# EXIT_STATUS and CHECK_MS (the run's wall time in milliseconds).
check() {
    CHECK_DIR=$(make_workdir "$1")
    cp "$2" "$CHECK_DIR/run.nrec"
    local start end
    start=$(date +%s%N)
    EXIT_STATUS=0
    (cd "$CHECK_DIR" && exec env -u DISPLAY -u XAUTHORITY timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" \
        --replay run.nrec --check >"$CHECK_DIR/stdout.txt" 2>"$CHECK_DIR/stderr.txt") || EXIT_STATUS=$?
    end=$(date +%s%N)
    CHECK_MS=$(((end - start) / 1000000))
}

# expect_refused NAME STATUS MESSAGE: the check ended with STATUS and said MESSAGE on stderr.
expect_refused() {
    [ "$EXIT_STATUS" -eq "$2" ] || { cat "$CHECK_DIR/stderr.txt" >&2; fail "$1: status $EXIT_STATUS, not $2"; }
    grep -qxF "Error: $3" "$CHECK_DIR/stderr.txt" || { cat "$CHECK_DIR/stderr.txt" >&2; fail "$1: no \"$3\""; }
    echo "ok   $1: \"$3\", status $2"
}

# --- the good recording: every frame stepped and compared, in well under a second --------------
check good "$rec/run.nrec"
[ "$EXIT_STATUS" -eq 0 ] || { cat "$CHECK_DIR/stderr.txt" >&2; fail "the check ended with status $EXIT_STATUS"; }
grep -qx "Replayed $recorded frames" "$CHECK_DIR/stdout.txt" || fail "the check did not replay $recorded frames"
[ ! -s "$CHECK_DIR/stderr.txt" ] || { cat "$CHECK_DIR/stderr.txt" >&2; fail "the check wrote to standard error"; }
[ "$CHECK_MS" -lt 1000 ] || fail "the check of $recorded frames took $CHECK_MS ms"
echo "ok   checked $recorded frames with no display in $CHECK_MS ms"

# The replay in a window says the same about the same file.
replay_dir=$(make_workdir replay)
cp "$rec/run.nrec" "$replay_dir/run.nrec"
run_program "$replay_dir" --replay run.nrec --exit-at-end
[ "$EXIT_STATUS" -eq 0 ] || fail "the replay ended with status $EXIT_STATUS"
# The replay prints the banner as it opens its window; after it, the lines of the session.
grep -E '^(Replayed|Frame [0-9]+ was saved)' "$replay_dir/stdout.txt" >"$E2E_TMP/replay-lines.txt"
diff -u "$E2E_TMP/replay-lines.txt" "$CHECK_DIR/stdout.txt" >&2 || fail "the check and the replay print different lines"
echo "ok   the check prints what the replay prints"

# --- a diverged, a damaged and a cut recording -------------------------------------------------
k=$((recorded / 2))
$TOOL flip-checksum "$rec/run.nrec" "$E2E_TMP/diverged.nrec" "$k"
check diverged "$E2E_TMP/diverged.nrec"
expect_refused "a diverged recording" 1 "Replay diverged at frame $k"

python3 - "$rec/run.nrec" "$E2E_TMP/damaged.nrec" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0x10
open(sys.argv[2], "wb").write(data)
PY
damaged_at=$($TOOL block-frame "$rec/run.nrec" $(($(stat -c %s "$rec/run.nrec") / 2)))
check damaged "$E2E_TMP/damaged.nrec"
expect_refused "a damaged recording" 1 "Recording damaged at frame $damaged_at"

whole=$($TOOL cut "$rec/run.nrec" "$E2E_TMP/cut.nrec")
check cut "$E2E_TMP/cut.nrec"
expect_refused "a cut recording" 1 "Recording ends after $whole frames"

# --- --check without --replay is refused ---------------------------------------------------------
dir=$(make_workdir alone)
EXIT_STATUS=0
(cd "$dir" && env -u DISPLAY "$NIMBREL" --check >"$dir/stdout.txt" 2>"$dir/stderr.txt") || EXIT_STATUS=$?
CHECK_DIR=$dir
expect_refused "--check alone" 1 "--check works only with --replay"
echo "PASS"
