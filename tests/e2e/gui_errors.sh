#!/usr/bin/env bash
# Start-ups that fail with --gui-errors, as the desktop entry starts the program: the window shows
# a heading, every line the program wrote to standard error, what to try about the file that
# failed and how to quit, and
# stays until a key is pressed or the window is closed; the program then ends with status 1.
# Standard error holds exactly what it holds without the option, where the program ends at once.
# On a bare X server, and under openbox with E2E_CASE=wm.
source "$(dirname "$0")/lib.sh"
: "${E2E_WM_DELETE:?E2E_WM_DELETE must name the window-close helper}"

# A copy of the program away from the build's Resources/, so that a file left out of the working
# folder is missing everywhere the program looks for it.
top=$(cd "$E2E_TMP" && pwd -P)
mkdir -p "$top/bin"
cp "$NIMBREL" "$top/bin/nimbrel"
NIMBREL=$top/bin/nimbrel

start_display
if [ "${E2E_CASE:-}" = wm ]; then
    start_window_manager
fi

# The bands of rows of a picture that hold light pixels (text on the dark window), top to
# bottom, one "FIRST LAST" a line.
text_bands() {
    local height
    height=$(identify -format '%h' "$1")
    convert "$1" -colorspace gray -threshold 50% -depth 16 -scale "1x$height!" txt:- |
        awk -F'[,:() ]+' 'NR > 1 { ink = $4 > 0
                  if (ink && !inside) { first = $2; inside = 1 }
                  if (!ink && inside) { print first, $2 - 1; inside = 0 } }
             END { if (inside) print first, "end" }'
}

# gui_case NAME HOW-TO-QUIT ARGS...: runs the case without the option, then with it, and quits
# the second run by a key ("key") or by closing the window ("close").
gui_case() {
    local name=$1 quit=$2 dir expected_bands bands
    shift 2
    echo "== $name, quit by $quit: nimbrel --gui-errors $*"
    dir=$(make_workdir "$name")
    run_program "$dir" "$@"
    [ "$EXIT_STATUS" -eq 1 ] || fail "$name: without the option, exit status $EXIT_STATUS"
    mv "$dir/stderr.txt" "$dir/plain-stderr.txt"
    grep -q . "$dir/plain-stderr.txt" || fail "$name: nothing on standard error without the option"

    start_program "$dir" --gui-errors "$@"
    find_window_made
    # Still there a second later, waiting, with the error in the window.
    sleep 1
    program_running || fail "$name: the program ended without waiting: $(cat "$dir/stderr.txt")"
    expect_file "$name: standard error as without the option" "$dir/stderr.txt" "$(cat "$dir/plain-stderr.txt")"$'\n'
    grab_window "$E2E_TMP/$name.bmp"
    # One band of text for the heading, each line written, the advice (which names the file, so a
    # long path takes a second line) and the closing line.
    expected_bands=$(($(grep -c . "$dir/plain-stderr.txt") + 3))
    bands=$(text_bands "$E2E_TMP/$name.bmp" | wc -l)
    [ "$bands" -eq "$expected_bands" ] || [ "$bands" -eq $((expected_bands + 1)) ] ||
        fail "$name: the window shows $bands lines of text, not $expected_bands: $(text_bands "$E2E_TMP/$name.bmp" | tr '\n' ' ')"
    echo "ok   $name: the window shows $bands lines: the heading, the $((expected_bands - 3)) written, the advice and how to quit"

    if [ "$quit" = key ]; then
        send_keys space
    else
        "$E2E_WM_DELETE" "$WID"
    fi
    wait_exit 50
    [ "$EXIT_STATUS" -eq 1 ] || fail "$name: exit status $EXIT_STATUS after the $quit, expected 1"
    echo "ok   $name: the $quit ends the program with status 1"
}

NO_OBJECTS=1 gui_case missing-objects key
NO_OBJECTS=1 gui_case missing-objects-closed close
printf '2\nSPHERE 0 0 0 300 200 400 1 0 0\n' >"$E2E_TMP/short.txt"
gui_case objects-too-short key -o "$E2E_TMP/short.txt"
# An unreadable sky image, where the texture loader ends the program itself.
printf 'not a picture' >"$E2E_TMP/sky.bmp"
SKY=$E2E_TMP/sky.bmp gui_case unreadable-sky key

# Lines are broken at spaces. In a window 600 pixels wide a line holds 62 characters of 9 pixels
# from x = 16, the last in x 565 to 573; the advice for a short objects file named short.txt is
# longer, and its 62nd character is inside a word ("... short.txt, or st" / "art it with"). Broken at
# the space before that word, no line of the window reaches the last column.
echo "== the advice broken at spaces, in a window 600 pixels wide"
dir=$(make_workdir wrapped)
cp "$E2E_TMP/short.txt" "$dir/short.txt"
start_program "$dir" --gui-errors -o short.txt -geometry 600x400+0+0
find_window_made
wait_drawn_size 600x400
sleep 1
grab_window "$E2E_TMP/wrapped.bmp"
ink=$(convert "$E2E_TMP/wrapped.bmp" -colorspace gray -threshold 50% -format '%@' info:)
ink_right=$(sed -E 's/^([0-9]+)x[0-9]+\+([0-9]+)\+.*/\1 + \2/' <<<"$ink")
ink_right=$((ink_right))
[ "$ink_right" -le 565 ] || fail "text reaches x = $ink_right ($ink): a line was cut inside a word"
bands=$(text_bands "$E2E_TMP/wrapped.bmp" | wc -l)
[ "$bands" -eq 5 ] || fail "the window shows $bands lines of text, not 5: $(text_bands "$E2E_TMP/wrapped.bmp" | tr '\n' ' ')"
echo "ok   the text ends at x = $ink_right, short of the last column, in 5 lines"
send_keys space
wait_exit 50
