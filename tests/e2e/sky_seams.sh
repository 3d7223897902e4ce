#!/usr/bin/env bash
# The sky box's faces meet without seams: views along a corner where two walls meet and across
# the edge between the top and a wall show the sky as smooth there as anywhere else.
#
# Version 1 keeps the camera 8000 units out. Lowered by 35 degrees (the key "y" 35 times) it looks
# level, straight at the corner of the walls x = -10000 and y = 10000, which stands a little right
# of the middle of the picture (at x = 450). Lowered by 85 degrees it looks up from below the board
# and sees the edge between the top and the wall x = -10000 cross the left of the picture, from
# (10, 252) down to (131, 330). The step limit is about one and a half times the largest step seen
# in the sky away from the edges; a seam between mismatched faces shows as a jump of a hundred.
#
# sky_seams.sh [SKY-IMAGE]    (a picture to use instead of the painted one)
source "$(dirname "$0")/lib.sh"

lower_camera() {
    local i
    for ((i = 0; i < $1; ++i)); do
        send_keys y
    done
}

start_display
start_program "$(SKY=${1:-} make_workdir run)" -v1
find_window
wait_title '^Tevrin - Nimbrel\(v1\) '

lower_camera 35
sleep 0.5
screenshot "$E2E_TMP/level.bmp"
check_picture "$E2E_TMP/level.bmp" level <<'TABLE'
# name                    x    y    w    h   check
sky-beside-the-corner   300   60   40  190  share sky 90 100
sky-at-the-corner       430   60   40  190  share sky 90 100
smooth-at-the-corner    430   60   40  190  steps 16
TABLE

lower_camera 50
sleep 0.5
screenshot "$E2E_TMP/up.bmp"
check_picture "$E2E_TMP/up.bmp" up <<'TABLE'
# name                    x    y    w    h   check
sky-at-the-top-edge      10  240  140   90  share sky 90 100
smooth-at-the-top-edge   10  240  140   90  steps 16
TABLE

quit_with_q
[ "$E2E_FAILED" -eq 0 ] || fail "the sky shows a seam"
