#!/usr/bin/env bash
# A window larger than the renderer can draw: resized to 32767 by 32767, beyond the largest
# viewport (GL_MAX_VIEWPORT_DIMS), the program asks for a size within that limit and draws nothing
# until the window has it, where a software renderer would crash drawing the whole window; the
# window it draws in never grows past the limit. It keeps running, and once the window is back at
# 800 by 600 it draws the same picture as before.
source "$(dirname "$0")/lib.sh"

start_display
read -r most_w most_h < <(glxinfo -l | sed -n 's/^ *GL_MAX_VIEWPORT_DIMS = \([0-9]*\), \([0-9]*\)$/\1 \2/p' | head -n 1)
[ -n "${most_h:-}" ] || fail "glxinfo reports no GL_MAX_VIEWPORT_DIMS"
echo "ok   the largest viewport is $most_w by $most_h"

start_program "$(make_workdir run)" -v1
find_window
wait_title '^Tevrin - Nimbrel\(v1\) '
screenshot_when_still "$E2E_TMP/still.bmp" 20 45
# Paused, every frame is the same.
send_keys space
sleep 0.5
screenshot "$E2E_TMP/before.bmp"

xdotool windowsize "$WID" 32767 32767
wait_size "${most_w}x${most_h}"
echo "ok   the window was brought back to $most_w by $most_h"
read -r drawn_w drawn_h < <(drawn_size | tr x ' ')
[ "$drawn_w" -le "$most_w" ] && [ "$drawn_h" -le "$most_h" ] || fail "the scene is drawn in a window of $(drawn_size)"
echo "ok   the scene is drawn in a window of $(drawn_size)"
sleep 2
program_running || fail "the program ended after the window was made too large"
echo "ok   the program still runs"

xdotool windowsize "$WID" 800 600
wait_size 800x600
# The window the scene is drawn in follows once the program has seen the new size.
wait_drawn_size 800x600
sleep 0.5
screenshot "$E2E_TMP/after.bmp"
changed=$("$E2E_PROBE" diff "$E2E_TMP/before.bmp" "$E2E_TMP/after.bmp" 8)
[ "$changed" -lt 20 ] || fail "$changed pixels differ from the picture before the resizing"
echo "ok   back at 800 by 600 it draws the same picture ($changed pixels differ)"

quit_with_q
