#!/usr/bin/env bash
# Where the program finds its data files: first Resources/ below the working folder, then
# Resources/ beside the program, then the installed data folder share/nimbrel/Resources/ above
# the program's folder; an objects file named with -o is opened as given and never looked for.
# Each run starts a copy of the program, laid out like an install, from a folder of its own.
# Which objects file was read shows in the shape name that each place's file is refused with;
# which sky image was read shows in the name that image loading prints.
source "$(dirname "$0")/lib.sh"

# The program's own file, as /proc/self/exe names it (every link resolved).
top=$(cd "$E2E_TMP" && pwd -P)
prefix=$top/prefix
mkdir -p "$prefix/bin"
cp "$NIMBREL" "$prefix/bin/nimbrel"
NIMBREL=$prefix/bin/nimbrel
work=
beside=$prefix/bin/Resources
installed=$prefix/share/nimbrel/Resources

# An objects file refused with a shape name of its own: "Shape name: <word>".
bad_objects() {
    mkdir -p "$1"
    printf '1 %s 0 0 0 300 200 400 1 0 0\n' "$2" >"$1/objects.txt"
}
good_objects() { mkdir -p "$1" && cp "$NIMBREL_RESOURCES/objects.txt" "$1/objects.txt"; }
sky() { mkdir -p "$1" && cp "$NIMBREL_RESOURCES/skybox-clouds.bmp" "$1/skybox-clouds.bmp"; }
shape() { printf 'Shape name: %s\nError: Invalid shape in object file (must be SPHERE or CONE)' "$1"; }

# A clean slate: no data beside the program or in the installed folder, and an empty working
# folder of the given name. Sets work to its Resources/.
fresh() {
    rm -rf "$beside" "$prefix/share" "$top/$1"
    mkdir -p "$top/$1"
    work=$top/$1/Resources
}

# run_fails NAME EXPECTED-STDERR ARGS...: the program ends with status 1 and exactly those lines
# (the last one ended by a line end too).
run_fails() {
    local name=$1 expected=$2
    shift 2
    run_program "$top/$name" "$@"
    [ "$EXIT_STATUS" -eq 1 ] || fail "$name: exit status $EXIT_STATUS, expected 1"
    expect_file "$name: standard error" "$top/$name/stderr.txt" "$expected"$'\n'
}

# run_starts NAME SKY-FILE ARGS...: the program opens its window, reads the sky image from that
# file, and ends with status 0 on q.
run_starts() {
    local name=$1 file=$2
    shift 2
    start_program "$top/$name" "$@"
    find_window
    quit_with_q "$name"
    grep -qxF "Opening bmp file $file" "$top/$name/stderr.txt" ||
        fail "$name: the sky image was not read from $file: $(cat "$top/$name/stderr.txt")"
    echo "ok   $name: window shown, sky image read from $file, status 0 on q"
}

start_display

echo "== the objects file"
fresh objects-at-work
bad_objects "$work" atwork
bad_objects "$beside" besideprogram
bad_objects "$installed" installed
run_fails objects-at-work "$(shape atwork)"

fresh objects-beside-program
bad_objects "$beside" besideprogram
bad_objects "$installed" installed
run_fails objects-beside-program "$(shape besideprogram)"

fresh objects-installed
bad_objects "$installed" installed
run_fails objects-installed "$(shape installed)"

fresh objects-nowhere
run_fails objects-nowhere "Data file Resources/objects.txt not found; tried:
    $top/objects-nowhere/Resources/objects.txt
    $beside/objects.txt
    $installed/objects.txt
    $NIMBREL_INSTALLED_DATA/Resources/objects.txt
File: Resources/objects.txt
Error: Cannot open object file
No such file or directory"

# A name given with -o is the user's: beside the program and installed copies do not stand in.
fresh objects-named-by-option
bad_objects "$beside" besideprogram
bad_objects "$installed" installed
run_fails objects-named-by-option $'File: Resources/objects.txt\nError: Cannot open object file\nNo such file or directory' \
    -o Resources/objects.txt

# A relative -o name is relative to the working folder, not to the program.
fresh objects-option-relative
bad_objects "$top/objects-option-relative/mine" mine
bad_objects "$prefix/bin/mine" besideprogram
run_fails objects-option-relative "$(shape mine)" -o mine/objects.txt

echo "== the sky image"
fresh sky-at-work
good_objects "$work"
sky "$work"
sky "$beside"
run_starts sky-at-work Resources/skybox-clouds.bmp

fresh sky-beside-program
good_objects "$work"
sky "$beside"
sky "$installed"
run_starts sky-beside-program "$beside/skybox-clouds.bmp"

fresh sky-installed
good_objects "$work"
sky "$installed"
run_starts sky-installed "$installed/skybox-clouds.bmp"

# Both files from the installed folder, started through a link in another folder: the places
# are found from the program's own file, not from the link.
fresh through-a-link
good_objects "$installed"
sky "$installed"
mkdir -p "$top/links"
ln -sf "$prefix/bin/nimbrel" "$top/links/nimbrel"
NIMBREL=$top/links/nimbrel run_starts through-a-link "$installed/skybox-clouds.bmp"
