#!/usr/bin/env bash
# What each version shows once the balloon has come to rest and the camera has stopped zooming,
# checked region by region in screenshots saved with F12. One run goes through the versions by
# key: it starts in version 1, then the key 2 and the key 3 switch while it runs.
#
# Start-up view: the camera looks at the balloon's resting place from azimuth 315 and elevation
# 35 degrees, so the balloon rests in the middle of the picture in every version. Version 1 stays
# 8000 units away and shows the whole board with the sky around it; from version 2 the camera
# zooms in to 2000 units, where the red obstacle stands straight ahead (top middle), the blue one
# floats at the top left and casts its shadow onto the board left of the balloon, and the yellow
# one rests at the right. In version 3 the blue obstacle's shadow falls into a gap between the
# tiles, and the sky shows through it.
#
# The colour classes (see probe.cpp) are broad and the shares leave a margin, so small changes of
# lighting or rasterisation do not matter; the regions stay clear of edges between things.
source "$(dirname "$0")/lib.sh"

start_display
start_program "$(make_workdir run)" -v1
find_window
wait_title '^Tevrin - Nimbrel\(v1\) '
screenshot_when_still "$E2E_TMP/v1.bmp" 20 45
check_picture "$E2E_TMP/v1.bmp" v1 <<'TABLE'
# name                 x    y    w    h   check
sky-top-left           10   10   80   60  share sky 90 100
sky-bottom-left        20  480  100  100  share sky 90 100
board                 480  170   80   40  share grey 90 100
balloon               396  294    8    6  share magenta 75 100
# Without blending the balloon is opaque: its lit red and blue come out in full.
balloon-opaque        396  294    8    6  mean 250 60 250 35
# No obstacles and no shadows of them: where the red and yellow ones and the blue one's shadow
# would be, there is only the board.
no-red-obstacle       385  222   30   25  share red 0 1
no-yellow-obstacle    474  282   20   16  share yellow 0 1
no-obstacle-shadow    335  277   24   14  share shadow 0 1
TABLE

# Versions 2 and 3 share the view; they differ to the right of the balloon's tile and where the
# blue obstacle's shadow falls: the whole board is one surface in version 2, while in version 3
# every other tile is missing, the sky shows through the gaps and no shadow falls there.
versions_2_and_3() {
    cat <<TABLE
# name                 x    y    w    h   check
tile-under-balloon    330  350  140   30  share grey 95 100
right-of-the-tile     600  440   60   40  $1
balloon               392  292   16   10  share magenta 90 100
# Blended with the board behind it, the balloon's red and blue stay far below full.
balloon-translucent   392  292   16   10  mean 165 66 165 30
red-obstacle          375   55   50   50  share red 90 100
blue-obstacle          35   60   40   30  share blue 65 100
yellow-obstacle       700  235   60   40  share yellow 75 100
red-obstacle-shadow   470  135   40   20  share shadow 90 100
balloon-shadow        430  320   15   10  share shadow 90 100
blue-obstacle-shadow  185  234   45   14  $2
sky-beyond-the-board    0  588   10   10  share sky 90 100
TABLE
}

send_keys 2
wait_title '^Tevrin - Nimbrel\(v2\) '
screenshot_when_still "$E2E_TMP/v2.bmp" 20 45
check_picture "$E2E_TMP/v2.bmp" v2 < <(versions_2_and_3 "share grey 95 100" "share shadow 90 100")

send_keys 3
wait_title '^Tevrin - Nimbrel\(v3\) '
screenshot_when_still "$E2E_TMP/v3.bmp" 20 45
check_picture "$E2E_TMP/v3.bmp" v3 < <(versions_2_and_3 "share sky 90 100" "share shadow 0 1")

quit_with_q
[ "$E2E_FAILED" -eq 0 ] || fail "some pictures do not show what they should"
