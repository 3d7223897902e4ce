#!/usr/bin/env bash
# Start-ups that fail: a missing or bad objects file, a missing or unreadable sky image. Each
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
    printf 'Data file %s not found; tried:\n    %s\n    %s\n    %s' "$2" "$top/$1/$2" "$top/bin/$2" \
        "$top/share/nimbrel/$2"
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
missing_objects=$'File: Resources/objects.txt\nError: Cannot open object file\n'
invalid_shape='Error: Invalid shape in object file (must be SPHERE or CONE)'
sphere_record='SPHERE 0 0 0 300 200 400 1 0 0'

start_display

NO_OBJECTS=1 failure_case missing-objects "$(not_found missing-objects Resources/objects.txt)"$'\n'"$missing_objects"
NO_OBJECTS=1 failure_case missing-objects-in-version-1 \
    "$(not_found missing-objects-in-version-1 Resources/objects.txt)"$'\n'"$missing_objects" -v1
NO_OBJECTS=1 NO_SKY=1 failure_case objects-before-sky \
    "$(not_found objects-before-sky Resources/objects.txt)"$'\n'"$missing_objects"
failure_case missing-objects-named-by-option $'File: elsewhere/none.txt\nError: Cannot open object file\n' \
    -o elsewhere/none.txt
OBJECTS=$(objects_file lower-case "1 sphere 0 0 0 300 200 400 1 0 0") \
    failure_case lower-case-shape $'Shape name: sphere\n'"$invalid_shape"$'\n'
OBJECTS=$(objects_file too-few "2 $sphere_record") \
    failure_case fewer-records-than-counted $'Shape name: \n'"$invalid_shape"$'\n'
OBJECTS=$(objects_file cone "1 CONE 0 0 0 300 200 400 1 0 0") \
    failure_case cone $'Error: Constructor for this type not implemented\n'
OBJECTS=$(objects_file cube "2 $sphere_record CUBE 0 0 0 300 200 400 1 0 0") \
    failure_case cube-after-a-sphere $'Error: Internal error -- Only spheres implemented\n'
OBJECTS=$(objects_file bad-then-no-sky "1 Sphere 0 0 0 300 200 400 1 0 0") NO_SKY=1 \
    failure_case bad-objects-before-sky $'Shape name: Sphere\n'"$invalid_shape"$'\n'

NO_SKY=1 failure_case missing-sky "$(not_found missing-sky "$sky")"$'\nFile: '"$sky"$'\nError: Cannot open file\n'"$cannot_read_sky"$'\n'
SKY=$(bmp_file 8-bit BM 8) failure_case sky-of-8-bits \
    $'Opening bmp file '"$sky"$'\nError: We only support uncompressed 24-bit/pixel images\n'"$cannot_read_sky"$'\n'
SKY=$(bmp_file 32-bit BM 32) failure_case sky-of-32-bits \
    $'Opening bmp file '"$sky"$'\nError: We only support uncompressed 24-bit/pixel images\n'"$cannot_read_sky"$'\n'
SKY=$(bmp_file magic MB 24) failure_case sky-with-a-bad-magic \
    $'Opening bmp file '"$sky"$'\nError: Illegal magic number.  May not be a .bmp file\n'"$cannot_read_sky"$'\n'
