#!/usr/bin/env bash
# The help panel fits the window and the screen: at 400 by 300 on a screen of 96 dpi, and at
# 3840 by 2160 on one of 192 dpi, "h" (in version 1, with no zoom of the camera's own, and the
# balloon paused, so that nothing else changes)
# changes only pixels within the window's margins, above the bottom lines and clear of the
# middle fifth where the balloon is; on the large screen the text is set large (Helvetica 18, a
# panel several times as tall as at 96 dpi). At 800 by 600 the panel's font never gets smaller as
# the resolution rises: at 220 and at 300 dpi it is the same panel.
source "$(dirname "$0")/lib.sh"

# The bounding box (WxH+X+Y) of the pixels in which two grabs differ.
changed_box() { convert "$1" "$2" -compose difference -composite -threshold 1% -format '%@' info: 2>/dev/null; }

check_case() {
    local width=$1 height=$2 dpi=$3 min_height=$4
    XVFB_DPI=$dpi E2E_SCREEN=${width}x${height}x24 start_display
    start_program "$(make_workdir "panel-$width-$dpi")" -geometry "${width}x${height}+0+0" -v1
    find_window
    wait_drawn_size "${width}x${height}"
    send_keys space
    sleep 1
    grab_window "$E2E_TMP/paused-$width.bmp"
    send_keys h
    sleep 1.5
    grab_window "$E2E_TMP/help-$width.bmp"
    local box w h x y
    box=$(changed_box "$E2E_TMP/paused-$width.bmp" "$E2E_TMP/help-$width.bmp")
    read -r w h x y <<<"$(sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/' <<<"$box")"
    [ -n "$y" ] || fail "$width x $height: h changed nothing ($box)"
    local right=$((x + w)) bottom=$((y + h))
    [ "$x" -ge 10 ] && [ "$y" -ge 10 ] && [ "$right" -le $((width - 10)) ] ||
        fail "$width x $height at $dpi dpi: the panel ($box) leaves the window's margins"
    # The two bottom rows (the pause line and a notice) stay free.
    [ "$bottom" -le $((height - 10 - 70)) ] || fail "$width x $height at $dpi dpi: the panel ($box) reaches the bottom lines"
    [ "$right" -le $((width * 2 / 5)) ] || [ "$bottom" -le $((height * 2 / 5)) ] ||
        fail "$width x $height at $dpi dpi: the panel ($box) covers the middle"
    [ "$h" -ge "$min_height" ] || fail "$width x $height at $dpi dpi: the panel is only $h pixels tall"
    echo "ok   at $width x $height on a $dpi-dpi screen the help panel is $box: in the window, clear of the middle"
    PANEL_BOX=$box
    quit_with_q "$width x $height"
    end_own_processes "$DISPLAY_PID"
}

check_case 400 300 96 150
# Helvetica 18, every line: 27 lines of 22 pixels.
check_case 3840 2160 192 600
# Regression: Times 24 and the short lines at 220 dpi, but Helvetica 10 and every line at 300,
# with a pitch of 12 pixels in place of 28. Now Helvetica 18 and the short lines at both: 16 lines
# of 22 pixels.
check_case 800 600 220 350
at_220=$PANEL_BOX
check_case 800 600 300 350
[ "$PANEL_BOX" = "$at_220" ] || fail "at 800 x 600 the panel is $at_220 at 220 dpi but $PANEL_BOX at 300 dpi"
echo "ok   at 800 x 600 the panel is the same at 220 and 300 dpi"
