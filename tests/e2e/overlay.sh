#!/usr/bin/env bash
# Help and state on the screen, as a user sees them (grabbed from the X server, since a saved
# frame holds the scene alone): "h" shows the help panel at the left edge, clear of the balloon,
# and hides it again without a trace; the space bar shows the pause line in the bottom-left corner
# and takes it away; F12 shows where it saved for two seconds, and the saved file holds the scene
# without that line; "Press h for help" shows in the top-left corner after start and goes after
# a few seconds, or at once when a key is pressed.
source "$(dirname "$0")/lib.sh"

# Pixels of the 800 by 600 window.
ALL=800x600+0+0
HELP_CORNER=250x300+10+10
# Where the balloon and its shadow show at rest after start (the drawing tests find it by drawing
# the frame with and without the balloon), with a margin.
BALLOON=320x260+280+120
PAUSE_CORNER=280x30+10+560
NOTICE_ALONE=330x30+10+560
NOTICE_OVER_PAUSE=330x30+10+525
FAR_CORNER=280x120+520+480
HINT_CORNER=120x30+10+10
# A balloon at rest still flickers by a pixel or so near its centre.
RESTING=50

start_display
w=$E2E_TMP

# The start hint, in version 1 (whose camera stands still at start, so the corner shows an
# unchanging sky): it shows at once, and goes by itself after a few seconds.
start_program "$(make_workdir hint)" -v1
find_window
grab_window "$w/hint.bmp"
sleep 6
grab_window "$w/hint-gone.bmp"
expect_changed "the hint shows in the top-left corner after start" "$w/hint.bmp" "$w/hint-gone.bmp" "$HINT_CORNER" 300
expect_alike "the hint is all that changed there" "$w/hint.bmp" "$w/hint-gone.bmp" 400x150+400+0 0
sleep 1
grab_window "$w/hint-still-gone.bmp"
expect_alike "the hint stays away" "$w/hint-gone.bmp" "$w/hint-still-gone.bmp" "$HINT_CORNER" 0
quit_with_q

# A key that does nothing else takes the hint away at once.
start_program "$(make_workdir hint-key)" -v1
find_window
grab_window "$w/hint-2.bmp"
press z 1
grab_window "$w/hint-key.bmp"
expect_changed "a key takes the hint away at once" "$w/hint-2.bmp" "$w/hint-key.bmp" "$HINT_CORNER" 300
sleep 6
grab_window "$w/hint-key-later.bmp"
expect_alike "the corner after the key is the corner without the hint" "$w/hint-key.bmp" "$w/hint-key-later.bmp" \
    "$HINT_CORNER" 0
quit_with_q

start_program "$(make_workdir run)"
find_window
screenshot_when_still "$w/still.bmp" 200
# The line of the last save goes first.
sleep 2.5

# The help panel and the pause line, grabbed from the screen as shown.
grab_window "$w/shown.bmp"
press h 1
grab_window "$w/help.bmp"
expect_changed "h shows the help at the left edge" "$w/shown.bmp" "$w/help.bmp" "$HELP_CORNER" 20000
expect_alike "the help leaves the balloon in view" "$w/shown.bmp" "$w/help.bmp" "$BALLOON" "$RESTING"
expect_alike "the help leaves the far corner alone" "$w/shown.bmp" "$w/help.bmp" "$FAR_CORNER" 0
expect_alike "the help shows no pause line" "$w/shown.bmp" "$w/help.bmp" "$PAUSE_CORNER" 0
press h 1
grab_window "$w/hidden.bmp"
expect_alike "h again leaves no trace" "$w/shown.bmp" "$w/hidden.bmp" "$ALL" "$RESTING"
press space 1
grab_window "$w/paused.bmp"
expect_changed "space shows the pause line" "$w/shown.bmp" "$w/paused.bmp" "$PAUSE_CORNER" 1500
expect_alike "the pause line alone, no help" "$w/shown.bmp" "$w/paused.bmp" "$HELP_CORNER" 0

# F12 while paused: the saved path shows just above the pause line; the saved file is the scene.
frame=$(save_frame)
grab_window "$w/saved-paused.bmp"
expect_changed "the saved path shows above the pause line" "$w/paused.bmp" "$w/saved-paused.bmp" \
    "$NOTICE_OVER_PAUSE" 1500
convert "$frame" "bmp3:$w/saved-paused-file.bmp"
expect_alike "the saved file holds no pause line" "$w/shown.bmp" "$w/saved-paused-file.bmp" "$PAUSE_CORNER" "$RESTING"
expect_alike "the saved file holds no saved path" "$w/shown.bmp" "$w/saved-paused-file.bmp" "$NOTICE_OVER_PAUSE" \
    "$RESTING"
rm -f "$frame"
press space 1
sleep 2.5
grab_window "$w/going.bmp"
expect_alike "space again takes the pause line away, and the saved path goes after two seconds" \
    "$w/shown.bmp" "$w/going.bmp" "$ALL" "$RESTING"

# F12 going on: the line is at the bottom, names the full path, and is not in the saved file.
frame=$(save_frame)
[ "$frame" = "$RUN_DIR/nimbrel-0001.png" ] || fail "saved as $frame"
grab_window "$w/saved.bmp"
expect_changed "the saved path shows in the bottom-left corner" "$w/shown.bmp" "$w/saved.bmp" "$NOTICE_ALONE" 1500
# The line is as long as "Saved " and the full path in Helvetica 12, the bottom lines' font at
# 96 dpi and below: the panel ends 12 pixels past the text, and from there on the row is the scene.
: "${E2E_TEXT_WIDTH:?E2E_TEXT_WIDTH must name the text measure}"
line="Saved $RUN_DIR/nimbrel-0001.png"
end=$((10 + $("$E2E_TEXT_WIDTH" helvetica12 "$line") + 12))
expect_changed "the line holds the full path" "$w/shown.bmp" "$w/saved.bmp" "20x30+$((end - 20))+560" 300
expect_alike "the line ends where the full path does" "$w/shown.bmp" "$w/saved.bmp" "$((800 - end))x30+$end+560" 0
convert "$frame" "bmp3:$w/saved-file.bmp"
expect_alike "the saved file holds the scene without the line" "$w/shown.bmp" "$w/saved-file.bmp" "$ALL" "$RESTING"
sleep 2.5
grab_window "$w/after-notice.bmp"
expect_alike "the line is gone after two seconds" "$w/shown.bmp" "$w/after-notice.bmp" "$ALL" "$RESTING"

quit_with_q
