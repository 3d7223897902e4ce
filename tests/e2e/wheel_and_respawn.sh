#!/usr/bin/env bash
# The mouse wheel zooms like "o" and "i"; "r", and a balloon that falls out of the sky, both end
# with the balloon resting at its start again.
source "$(dirname "$0")/lib.sh"

# Pixels of the 800 by 600 window.
ALL=800x600+0+0
# Fewer changed pixels than this count as the same picture: "o" then "i" leave 0.9999 of the
# distance, and each 0.1 % moves the edges of a few thousand pixels (a real zoom changes 150000).
ALIKE=6000

start_display
start_program "$(make_workdir run)"
find_window
w=$E2E_TMP
screenshot_when_still "$w/still.bmp" 200

# The wheel zooms like the keys: down like "o", up like "i".
wheel 5 10
screenshot "$w/wheel-out.bmp"
expect_changed "ten notches down zoom out" "$w/still.bmp" "$w/wheel-out.bmp" "$ALL" 20000
press i 10
screenshot "$w/keys-in.bmp"
expect_alike "ten presses of i zoom back in" "$w/still.bmp" "$w/keys-in.bmp" "$ALL" "$ALIKE"
press o 10
screenshot "$w/keys-out.bmp"
expect_alike "ten presses of o zoom out as far as the wheel did" "$w/wheel-out.bmp" "$w/keys-out.bmp" "$ALL" "$ALIKE"
wheel 4 10
screenshot "$w/wheel-in.bmp"
expect_alike "ten notches up zoom back in" "$w/still.bmp" "$w/wheel-in.bmp" "$ALL" "$ALIKE"

# "r" after a push: the balloon falls from its start again and comes to rest where it was.
press d 20
screenshot "$w/pushed.bmp"
expect_changed "d moves the balloon" "$w/still.bmp" "$w/pushed.bmp" "$ALL" 2000
send_keys r
screenshot_when_still "$w/restarted.bmp" 200
expect_alike "after r the balloon rests at its start again" "$w/still.bmp" "$w/restarted.bmp" "$ALL" "$ALIKE"

# Boosted high and pushed hard, the balloon flies off the board and falls out of the sky box; it
# starts over and comes to rest at its start instead of being lost for ever. The speed factor
# (about 17) shortens the fall; it does not change the picture.
xdotool click --window "$WID" --repeat 10 --delay 10 3 2>/dev/null || true
press d 25
press plus 30
screenshot "$w/flying.bmp"
expect_changed "boosted and pushed, the balloon leaves its tile" "$w/still.bmp" "$w/flying.bmp" "$ALL" 2000
sleep 3
screenshot_when_still "$w/back.bmp" 200
expect_alike "after falling out of the sky the balloon is back at its start" \
    "$w/still.bmp" "$w/back.bmp" "$ALL" "$ALIKE"

quit_with_q
