#!/usr/bin/env bash
# The window the program opens: RGBA, double-buffered, with depth and stencil buffers, at
# (100, 100), 800 by 600 pixels, titled " " until the first frame names it.
#
# Start-up is held inside its one-time set-up, with the window already open, so the window is
# looked at there, before the first idle call retitles it: the program runs under strace, which
# stops it (SIGSTOP) as it opens the objects file; SIGCONT lets it go on once everything is
# checked. Only the first open of that path is stopped.
source "$(dirname "$0")/lib.sh"

command -v strace >/dev/null || fail "strace is needed to hold start-up (scripts/install-deps.sh installs it)"
start_display
dir=$(make_workdir window)
(cd "$dir" && exec timeout -k 5 "$E2E_LIFETIME" strace -f -qq -o "$dir/strace.txt" -P Resources/objects.txt \
    -e trace=openat,open -e inject=openat,open:signal=SIGSTOP:when=1 \
    "$NIMBREL" >"$dir/stdout.txt" 2>"$dir/stderr.txt") &
holder=$!
E2E_PIDS+=("$holder")
RUN_DIR=$dir

# The program is the child of strace, itself the child of timeout.
NIMBREL_PID=""
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    tracer=$(pgrep -P "$holder" -x strace || true)
    [ -n "$tracer" ] && NIMBREL_PID=$(pgrep -P "$tracer" || true)
    [ -n "$NIMBREL_PID" ] && break
    sleep 0.1
done
[ -n "$NIMBREL_PID" ] || fail "the program did not start under strace: $(cat "$dir/stderr.txt")"
E2E_PIDS+=("$NIMBREL_PID")

# Held: stopped as it opens the objects file, so before any idle call. strace logs the stop once
# the program is in it (a passing ps state "t" is only strace looking at some other call); it
# pads short process numbers with blanks.
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    grep -q -E "^$NIMBREL_PID +--- stopped by SIGSTOP ---" "$dir/strace.txt" 2>/dev/null && break
    program_running || fail "the program ended before it was held: $(cat "$dir/stderr.txt")"
    sleep 0.1
done
grep -q -E "^$NIMBREL_PID +--- stopped by SIGSTOP ---" "$dir/strace.txt" ||
    fail "the program was not stopped at the objects file: $(cat "$dir/strace.txt")"
grep -q -E "^$NIMBREL_PID +open.*\"Resources/objects.txt\"" "$dir/strace.txt" ||
    fail "the stop was not at the objects file: $(cat "$dir/strace.txt")"
echo "ok   start-up is held as it opens the objects file"

wid=""
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    wid=$(xdotool search --name '^ $' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    program_running || fail "the program ended before its window appeared"
    sleep 0.1
done
[ -n "$wid" ] || fail "no window titled \" \" appeared"

title=$(xdotool getwindowname "$wid")
[ "$title" = " " ] || fail "the first title is \"$title\", not a single blank"
echo "ok   the window starts with the title \" \""

info=$(xwininfo -id "$wid")
field() { sed -n "s/^ *$1: *//p" <<<"$info" | head -n 1; }
[ "$(field 'Absolute upper-left X')" = 100 ] || fail "window x is $(field 'Absolute upper-left X'), not 100"
[ "$(field 'Absolute upper-left Y')" = 100 ] || fail "window y is $(field 'Absolute upper-left Y'), not 100"
[ "$(field Width)" = 800 ] || fail "window width is $(field Width), not 800"
[ "$(field Height)" = 600 ] || fail "window height is $(field Height), not 600"
echo "ok   the window is 800 by 600 at (100, 100)"

# The window's visual, looked up in the GLX visual table: class r(gba), double buffer y,
# then the depth and stencil sizes (columns 17 and 18).
visual=$(field Visual)
row=$(glxinfo | awk -v id="$visual" 'tolower($1) == tolower(id) && !found { print; found = 1 }')
[ -n "$row" ] || fail "visual $visual is not in the GLX visual table"
read -r -a col <<<"$row"
[ "${col[6]}" = r ] || fail "visual $visual is not RGBA: $row"
[ "${col[7]}" = y ] || fail "visual $visual is not double-buffered: $row"
[ "${col[16]}" -ge 16 ] || fail "visual $visual has a depth buffer of ${col[16]} bits: $row"
[ "${col[17]}" -ge 8 ] || fail "visual $visual has a stencil buffer of ${col[17]} bits: $row"
echo "ok   visual $visual: RGBA, double buffer, depth ${col[16]} bits, stencil ${col[17]} bits"

# Let start-up go on; the first frame then names the window.
kill -CONT "$NIMBREL_PID"
# From here on the program is watched through timeout, which ends with it and with its status
# (strace passes the program's on).
NIMBREL_PID=$holder
find_window
[ "$WID" = "$wid" ] || fail "the titled window $WID is not the window $wid looked at"
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: '
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after q"
echo "ok   start-up finished once let go, and q ended it"
