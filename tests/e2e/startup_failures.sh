#!/usr/bin/env bash
# Start-ups that fail: a missing, bad or special objects file (a FIFO, a device, a socket, a
# directory: each named and refused without waiting or reading), a missing or unreadable sky image. Each
# ends the program with status 1 and exactly the expected lines on standard error, in the order
# in which start-up meets the files (the objects file first, the sky image after it).
source "$(dirname "$0")/lib.sh"

# A copy of the program away from the build's Resources/, so that a file left out of the working
# folder is missing everywhere the program looks for it.
top=$(cd "$E2E_TMP" && pwd -P)
mkdir -p "$top/bin"
cp "$NIMBREL" "$top/bin/nimbrel"
NIMBREL=$top/bin/nimbrel

# The lines naming the places tried for a data file that the case's working folder lacks.
# not_found CASE FILE
not_found() {
    printf 'Data file %s not found; tried:\n    %s\n    %s\n    %s\n    %s' "$2" "$top/$1/$2" "$top/bin/$2" \
        "$top/share/nimbrel/$2" "$NIMBREL_INSTALLED_DATA/$2"
}

# failure_case NAME EXPECTED-STDERR ARGS...; the Resources/ folder is set up through the
# OBJECTS, SKY, NO_OBJECTS and NO_SKY variables of make_workdir.
failure_case() {
    local name=$1 expected=$2 dir
    shift 2
    echo "== $name: nimbrel $*"
    dir=$(make_workdir "$name")
    run_program "$dir" "$@"
    [ "$EXIT_STATUS" -eq 1 ] || fail "$name: exit status $EXIT_STATUS, expected 1"
    expect_file "$name: standard error" "$dir/stderr.txt" "$expected"
    # The banner comes before start-up reads any file.
    [ "$(sed -n 3p "$dir/stdout.txt")" = "Tevrin Nimbrel(v3)" ] || [ "$(sed -n 3p "$dir/stdout.txt")" = "Tevrin Nimbrel(v1)" ] ||
        fail "$name: no banner on standard output"
}

# An objects file with the given text.
objects_file() {
    local file="$E2E_TMP/objects-$1.txt"
    printf '%s' "$2" >"$file"
    printf '%s' "$file"
}

# A BMP header (2 by 2 pixels) with the given magic and bits per pixel, and a few pixel bytes.
bmp_file() {
    local file="$E2E_TMP/sky-$1.bmp" magic=$2 bits=$3
    {
        printf '%s' "$magic"
        printf '\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
        printf '\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00'
        printf "\\x$(printf '%02x' "$bits")\\x00"
        printf '\x00%.0s' {1..24}
        printf '\x7f%.0s' {1..16}
    } >"$file"
    printf '%s' "$file"
}

sky=Resources/skybox-clouds.bmp
cannot_read_sky="File $sky cannot be read or illegal format"
missing_objects=$'File: Resources/objects.txt\nError: Cannot open object file\nNo such file or directory\n'
invalid_shape='Error: Invalid shape in object file (must be SPHERE or CONE)'
sphere_record='SPHERE 0 0 0 300 200 400 1 0 0'

start_display

NO_OBJECTS=1 failure_case missing-objects "$(not_found missing-objects Resources/objects.txt)"$'\n'"$missing_objects"
NO_OBJECTS=1 failure_case missing-objects-in-version-1 \
    "$(not_found missing-objects-in-version-1 Resources/objects.txt)"$'\n'"$missing_objects" -v1
NO_OBJECTS=1 NO_SKY=1 failure_case objects-before-sky \
    "$(not_found objects-before-sky Resources/objects.txt)"$'\n'"$missing_objects"
failure_case missing-objects-named-by-option $'File: elsewhere/none.txt\nError: Cannot open object file\nNo such file or directory\n' \
    -o elsewhere/none.txt
OBJECTS=$(objects_file lower-case "1 sphere 0 0 0 300 200 400 1 0 0") \
    failure_case lower-case-shape $'Shape name: sphere\n'"$invalid_shape"$'\n'
OBJECTS=$(objects_file too-few "2 $sphere_record") \
    failure_case fewer-records-than-counted $'Error: object file ends after 1 of 2 records\n'
OBJECTS=$(objects_file blanks $' \n\t\r\n') \
    failure_case blanks-only $'Error: Missing record count in object file\n'
OBJECTS=$(objects_file empty '') \
    failure_case empty-file $'Error: Missing record count in object file: the file is empty\n'
OBJECTS=$(objects_file negative-radius "2 $sphere_record SPHERE 0 0 0 300 -200 400 1 0 0") \
    failure_case negative-radius $'Error: Bad number in record 2 of object file: radius is "-200", negative\n'
OBJECTS=$(objects_file hex "1 SPHERE 0 0x10 0 300 200 400 1 0 0") \
    failure_case hexadecimal-number $'Error: Bad number in record 1 of object file: x is "0x10", not a number\n'
OBJECTS=$(objects_file inf "1 SPHERE 0 0 0 300 200 400 inf 0 0") \
    failure_case infinite-red $'Error: Bad number in record 1 of object file: red is "inf", not a number\n'
OBJECTS=$(objects_file long-name "1 $(head -c 200000 /dev/zero | tr '\0' S) 0 0 0 300 200 400 1 0 0") \
    failure_case shape-name-of-200000-characters \
    $'Error: Bad shape in record 1 of object file: shape name is longer than 64 characters\n'
OBJECTS=$(objects_file long-number "1 SPHERE 0 0 0 300 200 400 1 0 0.$(printf '%063d' 5)") \
    failure_case number-of-65-characters \
    $'Error: Bad number in record 1 of object file: blue is longer than 64 characters\n'

# Files that are not files: each is named and refused at once, where reading would wait for a
# writer for ever (a FIFO) or never end (/dev/zero).
refused() { printf 'File: %s\nError: Cannot open object file: it is %s, not a regular file' "$1" "$2"; }
mkfifo "$E2E_TMP/objects.fifo"
ln -s objects.fifo "$E2E_TMP/link-to-fifo.txt"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$E2E_TMP/objects.socket"
failure_case fifo-without-writer "$(refused "$E2E_TMP/objects.fifo" 'a FIFO (named pipe)')"$'\n' \
    -o "$E2E_TMP/objects.fifo"
failure_case link-to-a-fifo-in-version-1 "$(refused "$E2E_TMP/link-to-fifo.txt" 'a FIFO (named pipe)')"$'\n' \
    -v1 -o "$E2E_TMP/link-to-fifo.txt"
failure_case endless-device "$(refused /dev/zero 'a character device')"$'\n' -o /dev/zero
failure_case socket "$(refused "$E2E_TMP/objects.socket" 'a socket')"$'\n' -o "$E2E_TMP/objects.socket"
failure_case directory "$(refused Resources 'a directory')"$'\n' -o Resources
OBJECTS=$(objects_file cone "1 CONE 0 0 0 300 200 400 1 0 0") \
    failure_case cone $'Error: Constructor for this type not implemented\n'
OBJECTS=$(objects_file cube "2 $sphere_record CUBE 0 0 0 300 200 400 1 0 0") \
    failure_case cube-after-a-sphere $'Error: Internal error -- Only spheres implemented\n'
OBJECTS=$(objects_file bad-then-no-sky "1 Sphere 0 0 0 300 200 400 1 0 0") NO_SKY=1 \
    failure_case bad-objects-before-sky $'Shape name: Sphere\n'"$invalid_shape"$'\n'

NO_SKY=1 failure_case missing-sky "$(not_found missing-sky "$sky")"$'\nFile: '"$sky"$'\nError: Cannot open file\nNo such file or directory\n'"$cannot_read_sky"$'\n'
SKY=$(bmp_file 8-bit BM 8) failure_case sky-of-8-bits \
    $'Opening bmp file '"$sky"$'\nError: We only support uncompressed 24-bit/pixel images\n'"$cannot_read_sky"$'\n'
SKY=$(bmp_file 32-bit BM 32) failure_case sky-of-32-bits \
    $'Opening bmp file '"$sky"$'\nError: We only support uncompressed 24-bit/pixel images\n'"$cannot_read_sky"$'\n'
SKY=$(bmp_file magic MB 24) failure_case sky-with-a-bad-magic \
    $'Opening bmp file '"$sky"$'\nError: Illegal magic number.  May not be a .bmp file\n'"$cannot_read_sky"$'\n'
