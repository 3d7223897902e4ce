#!/usr/bin/env bash
# The window the program opens: RGBA, double-buffered, with depth and stencil buffers, at
# (100, 100), 800 by 600 pixels, made with its title, and telling who it is: its class, process,
# machine, icon (at 16, 32, 48 and 64 pixels, as rsvg-convert drew it) and icon name, all before
# the first frame. The icon name follows the title as the frames rename the window.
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

start_title='Tevrin - Nimbrel(v3) (FPS: 0.000000)'
wid=""
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    wid=$(xdotool search --name '^Tevrin - Nimbrel' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    program_running || fail "the program ended before its window appeared"
    sleep 0.1
done
[ -n "$wid" ] || fail "no window titled \"$start_title\" appeared"

# One property of the window, without its name and type: prop NAME [FORMAT]
prop() { xprop -id "$wid" -notype ${2:+-f "$1" "$2" '=$0+'} "$1" | sed 's/^[^=]*= *//'; }
expect_prop() {
    [ "$(prop "$1")" = "$2" ] || fail "$1 is $(prop "$1"), not $2"
    echo "ok   $1 = $2"
}
expect_prop WM_NAME "\"$start_title\""
expect_prop _NET_WM_NAME "\"$start_title\""
expect_prop WM_ICON_NAME "\"$start_title\""
expect_prop _NET_WM_ICON_NAME "\"$start_title\""
expect_prop WM_CLASS '"nimbrel", "Nimbrel"'
expect_prop _NET_WM_PID "$NIMBREL_PID"
expect_prop WM_CLIENT_MACHINE "\"$(hostname)\""

# _NET_WM_ICON holds, for each picture, its width, its height and its pixels (0xAARRGGBB).
prop _NET_WM_ICON 32c | tr -d ' ' | tr ',' '\n' >"$E2E_TMP/icon.txt"
sizes=$(awk 'NR == next_at { w = $1 } NR == next_at + 1 { printf "%s%dx%d", sep, w, $1; sep = " "; next_at = NR + 1 + w * $1 }
             BEGIN { next_at = 1 }' "$E2E_TMP/icon.txt")
[ "$sizes" = "16x16 32x32 48x48 64x64" ] || fail "the window's icons are \"$sizes\""
echo "ok   the window has icons of $sizes pixels"
# Each picture, written out as ImageMagick's pixel text, is the build's PNG of that size.
offset=1
for side in 16 32 48 64; do
    awk -v from=$((offset + 2)) -v n=$((side * side)) -v side=$side '
        BEGIN { printf "# ImageMagick pixel enumeration: %d,%d,255,srgba\n", side, side }
        NR >= from && NR < from + n { i = NR - from; v = $1
            printf "%d,%d: (%d,%d,%d,%d)\n", i % side, int(i / side), int(v / 65536) % 256, int(v / 256) % 256, v % 256, int(v / 16777216) }' \
        "$E2E_TMP/icon.txt" >"$E2E_TMP/icon-$side.txt"
    changed=$(compare -metric AE "txt:$E2E_TMP/icon-$side.txt" "$NIMBREL_BUILD/icons/${side}x$side/nimbrel.png" null: 2>&1 || true)
    [ "$changed" = 0 ] || fail "the ${side}x$side icon differs from the drawing in $changed pixels"
    offset=$((offset + 2 + side * side))
done
echo "ok   each icon has the pixels of the build's PNG of its size"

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
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [0-9.]*[1-9]'
# The title has moved on with the frames; the icon name goes with it. The four are read together
# until one reading falls between two updates.
names=""
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    names=$(xprop -id "$wid" -notype WM_NAME _NET_WM_NAME WM_ICON_NAME _NET_WM_ICON_NAME | sed 's/^[^=]*= *//')
    [ "$(sort -u <<<"$names" | wc -l)" -eq 1 ] && [ "$(wc -l <<<"$names")" -eq 4 ] && break
    sleep 0.1
done
[ "$(sort -u <<<"$names" | wc -l)" -eq 1 ] || fail "the title and the icon name differ: $(tr '\n' ' ' <<<"$names")"
[ "$(head -n 1 <<<"$names")" != "\"$start_title\"" ] || fail "the icon name stayed \"$start_title\""
echo "ok   the icon name follows the title: $(head -n 1 <<<"$names")"
quit_with_q
echo "ok   start-up finished once let go, and q ended it"
