#!/usr/bin/env bash
# Help and state on the screen, as a user sees them (grabbed from the X server, since a saved
# frame holds the scene alone): "h" shows the help in the top-left corner and hides it again
# without a trace, the space bar shows the pause line in the bottom-left corner and takes it away.
source "$(dirname "$0")/lib.sh"

# Pixels of the 800 by 600 window.
ALL=800x600+0+0
HELP_CORNER=300x300+10+10
PAUSE_CORNER=280x30+10+560
FAR_CORNER=280x120+520+480
# A balloon at rest still flickers by a pixel or so near its centre.
RESTING=50

start_display
start_program "$(make_workdir run)"
find_window
w=$E2E_TMP
screenshot_when_still "$w/still.bmp" 200

# The help overlay and the pause line, grabbed from the screen as shown.
grab_window "$w/shown.bmp"
press h 1
grab_window "$w/help.bmp"
expect_changed "h shows the help in the top-left corner" "$w/shown.bmp" "$w/help.bmp" "$HELP_CORNER" 20000
expect_alike "the help leaves the far corner alone" "$w/shown.bmp" "$w/help.bmp" "$FAR_CORNER" 0
expect_alike "the help shows no pause line" "$w/shown.bmp" "$w/help.bmp" "$PAUSE_CORNER" 0
press h 1
grab_window "$w/hidden.bmp"
expect_alike "h again leaves no trace" "$w/shown.bmp" "$w/hidden.bmp" "$ALL" "$RESTING"
press space 1
grab_window "$w/paused.bmp"
expect_changed "space shows the pause line" "$w/shown.bmp" "$w/paused.bmp" "$PAUSE_CORNER" 1500
expect_alike "the pause line alone, no help" "$w/shown.bmp" "$w/paused.bmp" "$HELP_CORNER" 0
press space 1
grab_window "$w/going.bmp"
expect_alike "space again takes the pause line away" "$w/shown.bmp" "$w/going.bmp" "$ALL" "$RESTING"

send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after q"
