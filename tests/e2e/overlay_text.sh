#!/usr/bin/env bash
# The overlay's text as a user meets it, grabbed from the X server:
# - the start hint and the notices follow the screen's resolution (larger at 192 dpi than at 96);
# - the F12 notice shows the file's name in a narrow window and for a long path, its path
#   shortened in the middle, its panel within the window;
# - while paused the help says "paused" in place of a rate, so single steps forth and back leave
#   it as it was;
# - "0" sets the animation speed back to x1.000;
# - a replay that has ended says so ("Replay finished - q to quit"), and its help lists only the
#   replay's own keys; the title keeps its format.
source "$(dirname "$0")/lib.sh"

# The bounding box (W H X Y) of the pixels in which a region (WxH+X+Y) of two grabs differs; empty
# when nothing differs.
changed_box() {
    local box
    box=$(convert "$1[$3]" "$2[$3]" -compose difference -composite -threshold 1% -format '%@' info: 2>/dev/null)
    sed -nE 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/p' <<<"$box" | awk '$1 > 0 && $2 > 0'
}

# Starts the program on a screen of DPI dots per inch in a folder of the given name (or in the
# folder CASE_FOLDER below it, with the data files), -v1 (whose camera stands still at start) in a
# window of WxH; sets DIR to the folder it runs in.
# start_case NAME DPI WxH [ARGS...]
start_case() {
    local name=$1 dpi=$2 size=$3
    shift 3
    XVFB_DPI=$dpi start_display
    DIR=$(make_workdir "$name")
    if [ -n "${CASE_FOLDER:-}" ]; then
        mkdir -p "$DIR/$CASE_FOLDER"
        mv "$DIR/Resources" "$DIR/$CASE_FOLDER/"
        DIR=$DIR/$CASE_FOLDER
    fi
    start_program "$DIR" -v1 -geometry "$size+0+0" "$@"
    find_window
    wait_drawn_size "$size"
}

end_case() {
    quit_with_q "$1"
    end_own_processes "$DISPLAY_PID"
}

# --- the hint and the notice follow the resolution ---------------------------------------------
# The height of the hint's panel (a key that does nothing takes it away), and of the F12 notice's
# (while paused, when nothing else changes; it goes after two seconds), at one resolution.
# panel_heights DPI: sets HINT_HEIGHT and NOTICE_HEIGHT
panel_heights() {
    local dpi=$1 hint notice
    start_case "sizes-$dpi" "$dpi" 800x600
    grab_window "$E2E_TMP/hint-$dpi.bmp"
    send_keys z space
    sleep 1
    grab_window "$E2E_TMP/no-hint-$dpi.bmp"
    read -r _ hint _ _ <<<"$(changed_box "$E2E_TMP/hint-$dpi.bmp" "$E2E_TMP/no-hint-$dpi.bmp" 400x100+0+0)"
    save_frame >/dev/null
    grab_window "$E2E_TMP/notice-$dpi.bmp"
    sleep 2.5
    grab_window "$E2E_TMP/notice-gone-$dpi.bmp"
    read -r _ notice _ _ <<<"$(changed_box "$E2E_TMP/notice-$dpi.bmp" "$E2E_TMP/notice-gone-$dpi.bmp" 800x600+0+0)"
    end_case "sizes at $dpi dpi"
    HINT_HEIGHT=${hint:-0}
    NOTICE_HEIGHT=${notice:-0}
}

resolution() {
    local hint96 notice96 hint192 notice192
    panel_heights 96
    hint96=$HINT_HEIGHT notice96=$NOTICE_HEIGHT
    panel_heights 192
    hint192=$HINT_HEIGHT notice192=$NOTICE_HEIGHT
    echo "the hint's panel is $hint96 pixels tall at 96 dpi and $hint192 at 192; the notice's $notice96 and $notice192"
    [ "$hint96" -gt 0 ] && [ "$notice96" -gt 0 ] || fail "the hint or the notice did not show at 96 dpi"
    [ "$hint192" -ge $((hint96 * 13 / 10)) ] || fail "the hint is no larger at 192 dpi ($hint192 pixels) than at 96 ($hint96)"
    [ "$notice192" -ge $((notice96 * 12 / 10)) ] || fail "the notice is no larger at 192 dpi ($notice192 pixels) than at 96 ($notice96)"
    echo "ok   the hint and the notice are larger at 192 dpi"
}

# --- the notice shows the file's name -----------------------------------------------------------
# In a folder with a long path, F12's notice ("Saved <path>") takes a panel that ends inside the
# window's right margin and holds a shortened line (it reaches past three quarters of the width).
# notice_fits NAME WIDTH HEIGHT FOLDER
notice_fits() {
    local name=$1 width=$2 height=$3 folder=$4 w h x _
    CASE_FOLDER=$folder start_case "$name" 96 "${width}x$height"
    send_keys space
    sleep 1
    grab_window "$E2E_TMP/$name-before.bmp"
    save_frame >/dev/null
    grab_window "$E2E_TMP/$name-notice.bmp"
    read -r w h x _ <<<"$(changed_box "$E2E_TMP/$name-before.bmp" "$E2E_TMP/$name-notice.bmp" "${width}x$height+0+0")"
    [ -n "${w:-}" ] || fail "$name: no notice showed"
    local right=$((x + w))
    [ "$right" -le $((width - 10)) ] || fail "$name: the notice's panel reaches x = $right, past the window's margin: it is cut off"
    [ "$right" -ge $((width * 3 / 4)) ] || fail "$name: the notice's panel ends at x = $right: the line is shortened more than it needs"
    echo "ok   $name: the notice's panel ends at x = $right of $width"
    end_case "$name"
}

file_name() {
    local long=a-rather-long-folder-for-the-saved-frames/and-one-more-folder-below-it
    notice_fits narrow 400 300 "$long"
    # A path of well over 84 characters at 800 by 600.
    notice_fits long-path 800 600 "$long/$long"
}

# --- the rate says "paused" while paused ---------------------------------------------------------
paused_rate() {
    start_case paused 96 800x600
    send_keys space h
    sleep 1
    grab_window "$E2E_TMP/paused.bmp"
    # A step forwards and one back: the same frame, timed by neither.
    press period 1
    press comma 1
    sleep 0.5
    grab_window "$E2E_TMP/stepped.bmp"
    expect_alike "the help is the same after a step forwards and back while paused" "$E2E_TMP/paused.bmp" \
        "$E2E_TMP/stepped.bmp" 300x340+10+10 0
    end_case "the rate"
}

# --- "0" sets the speed back ---------------------------------------------------------------------
normal_speed() {
    start_case speed 96 800x600
    send_keys space h
    sleep 1
    grab_window "$E2E_TMP/paused.bmp"
    press plus 2
    grab_window "$E2E_TMP/faster.bmp"
    expect_changed "+ changes the speed shown" "$E2E_TMP/paused.bmp" "$E2E_TMP/faster.bmp" 300x340+10+10 10
    press 0 1
    grab_window "$E2E_TMP/normal.bmp"
    expect_alike "0 puts the speed shown back at x1.000" "$E2E_TMP/paused.bmp" "$E2E_TMP/normal.bmp" 300x340+10+10 0
    end_case "the speed"
}

# --- the end of a replay -------------------------------------------------------------------------
replay_end() {
    # A recording paused after start, its last frame saved with F12 (the scene alone) just before q.
    start_case record 96 400x300 --record run.nrec
    send_keys space
    sleep 2
    ended=$(save_frame)
    convert "$ended" "bmp3:$E2E_TMP/recorded-end.bmp"
    end_case "the recording"

    XVFB_DPI=96 start_display
    REPLAY_DIR=$(make_workdir replay)
    cp "$DIR/run.nrec" "$REPLAY_DIR/"
    start_program "$REPLAY_DIR" --replay run.nrec
    find_window
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        grep -q '^Replayed ' "$REPLAY_DIR/stdout.txt" 2>/dev/null && break
        sleep 0.1
    done
    grep -q '^Replayed ' "$REPLAY_DIR/stdout.txt" || fail "the replay did not end"
    sleep 0.5
    grab_window "$E2E_TMP/replay-end.bmp"
    # The bottom row holds the end's line, the pause line is a row above it (27 pixels and a gap of 6
    # each in Helvetica 12): both rows differ from the scene alone; the top of the window does not.
    expect_alike "the scene at the end is the recorded one" "$E2E_TMP/recorded-end.bmp" "$E2E_TMP/replay-end.bmp" 400x200+0+0 0
    expect_changed "the line above the bottom one shows at the end" "$E2E_TMP/recorded-end.bmp" \
        "$E2E_TMP/replay-end.bmp" 150x27+10+230 300
    expect_changed "the bottom line shows at the end" "$E2E_TMP/recorded-end.bmp" "$E2E_TMP/replay-end.bmp" 150x27+10+263 300
    wait_title '^Tevrin - Nimbrel\(v1\) \(FPS: [0-9]+\.[0-9]{6}\)$'
    send_keys h
    sleep 1
    grab_window "$E2E_TMP/replay-help.bmp"
    read -r w h x y <<<"$(changed_box "$E2E_TMP/replay-end.bmp" "$E2E_TMP/replay-help.bmp" 400x300+0+0)"
    [ -n "${h:-}" ] || fail "h showed no help at the end of the replay"
    # Three keys and four lines of state: 9 lines of 15 pixels and the padding.
    [ "$h" -le 150 ] || fail "the replay's help is $h pixels tall: it lists more than the replay's keys"
    echo "ok   the replay's help is ${w}x$h at ($x, $y): its own keys only"
    quit_with_q "the replay"
}

# Each part in turn; E2E_PARTS names some of them alone.
for part in ${E2E_PARTS:-resolution file_name paused_rate normal_speed replay_end}; do
    echo "== $part"
    "$part"
done
