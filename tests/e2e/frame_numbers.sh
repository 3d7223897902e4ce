#!/usr/bin/env bash
# Saved frames take the first free number, with four digits at least and as many as it needs:
# in a folder that already holds nimbrel-0001.png to nimbrel-9999.png, F12 saves
# nimbrel-10000.png, then nimbrel-10001.png, and touches none of the files that were there.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(make_workdir full-folder)
(cd "$dir" && touch nimbrel-{0001..9999}.png)
[ "$(find "$dir" -maxdepth 1 -name 'nimbrel-*.png' -size 0 | wc -l)" -eq 9999 ] || fail "the folder was not filled"
start_program "$dir"
find_window
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: '

for expected in nimbrel-10000.png nimbrel-10001.png; do
    frame=$(save_frame)
    [ "$frame" = "$dir/$expected" ] || fail "saved $frame, not $expected"
    [ "$(identify -format '%m %wx%h' "$frame")" = "PNG 800x600" ] || fail "$expected is not a whole frame"
    echo "ok   F12 saved $expected"
done
expect_file "nothing on standard error after the start-up report" <(grep -v -e '^Opening bmp' -e '^BMP file' \
    -e '^  ' "$RUN_DIR/stderr.txt") ""
[ "$(find "$dir" -maxdepth 1 -name 'nimbrel-*.png' -size 0 | wc -l)" -eq 9999 ] || fail "a file that was there changed"
echo "ok   the 9999 files that were there are untouched"

quit_with_q
