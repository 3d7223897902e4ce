#!/usr/bin/env bash
# What the program says of the contents of its data files: bytes that are no text (NUL bytes, a
# UTF-16 file as iconv writes it, a terminal's escape sequence) are shown escaped, a BMP of
# negative width is named as such, and one rule holds for every number of an objects record
# (1e30 is read in a colour as in a position). Each refused file ends start-up with status 1 and
# exactly the expected lines on standard error.
source "$(dirname "$0")/lib.sh"

sky=Resources/skybox-clouds.bmp

# refused NAME EXPECTED-STDERR; the working folder is set up through OBJECTS and SKY.
refused() {
    local name=$1 expected=$2 dir
    echo "== $name"
    dir=$(make_workdir "$name")
    run_program "$dir"
    [ "$EXIT_STATUS" -eq 1 ] || fail "$name: exit status $EXIT_STATUS, expected 1"
    expect_file "$name: standard error" "$dir/stderr.txt" "$expected"
    # Nothing but printable text and line ends reaches the terminal.
    ! LC_ALL=C grep -q '[^[:print:]]' "$dir/stderr.txt" || fail "$name: standard error holds raw bytes"
}

start_display

records=$'1\nSPHERE 0 0 0 300 200 400 1 0 0\n'
printf '%s' "$records" | iconv -f UTF-8 -t UTF-16 >"$E2E_TMP/utf16.txt"
[ "$(head -c 2 "$E2E_TMP/utf16.txt" | od -An -tx1 | tr -d ' ')" = fffe ] || fail "iconv wrote no byte-order mark"
OBJECTS=$E2E_TMP/utf16.txt refused utf-16-objects \
    'Error: Bad record count in object file: "\xFF\xFE1\0" is not a whole number'$'\n'

printf '1\nSPH\0ERE 0 0 0 300 200 400 1 0 0\n' >"$E2E_TMP/nul.txt"
OBJECTS=$E2E_TMP/nul.txt refused nul-in-the-shape \
    $'Shape name: SPH\\0ERE\nError: Invalid shape in object file (must be SPHERE or CONE)\n'

printf '1\nSPHERE 0 \033]0;title\007 0 300 200 400 1 0 0\n' >"$E2E_TMP/escape.txt"
OBJECTS=$E2E_TMP/escape.txt refused terminal-escape-in-x \
    'Error: Bad number in record 1 of object file: x is "\x1B]0;title\x07", not a number'$'\n'

printf '1\nSPHERE 0 0 0 300 200 400 1 0 2e30\n' >"$E2E_TMP/blue.txt"
OBJECTS=$E2E_TMP/blue.txt refused blue-beyond-1e30 \
    'Error: Bad number in record 1 of object file: blue is "2e30", out of range (not between -1e30 and 1e30)'$'\n'

# A BMP header of width -2 (0xFFFFFFFE) and height 2, and the bytes of its rows.
{
    printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
    printf '\x28\x00\x00\x00\xfe\xff\xff\xff\x02\x00\x00\x00\x01\x00\x18\x00'
    printf '\x00%.0s' {1..24}
    printf '\x7f%.0s' {1..16}
} >"$E2E_TMP/negative-width.bmp"
SKY=$E2E_TMP/negative-width.bmp refused sky-of-negative-width \
    "Opening bmp file $sky"$'\nError: Image width is negative: -2\n'"File $sky cannot be read or illegal format"$'\n'

# 1e30 is within range for every number of a record, a colour component among them.
echo "== colour-of-1e30"
printf '1\nSPHERE 1e30 0 0 -1e30 200 400 1e30 0 1e30\n' >"$E2E_TMP/colour.txt"
dir=$(OBJECTS=$E2E_TMP/colour.txt make_workdir colour-of-1e30)
start_program "$dir"
find_window
quit_with_q "colour-of-1e30"
! grep -q 'Error\|Warning' "$dir/stderr.txt" || fail "colour-of-1e30: $(cat "$dir/stderr.txt")"
echo "ok   colour-of-1e30: read, and q ends the program"
