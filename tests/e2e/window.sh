#!/usr/bin/env bash
# The window the program opens: RGBA, double-buffered, with depth and stencil buffers, at
# (100, 100), 800 by 600 pixels, titled " " until the first frame names it.
#
# The objects file is a named pipe, so start-up waits inside its one-time set-up with the window
# already open: the window is looked at there, before the first idle call retitles it.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(NO_OBJECTS=1 make_workdir window)
mkfifo "$dir/Resources/objects.txt"
start_program "$dir"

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

# Let start-up go on with an empty obstacle set; the first frame then names the window.
echo 0 >"$dir/Resources/objects.txt"
find_window
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: '
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after q"
echo "ok   start-up finished once the objects arrived, and q ended it"
