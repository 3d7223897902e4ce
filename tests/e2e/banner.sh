#!/usr/bin/env bash
# The usage banner on standard output and the warnings for unknown options on standard error,
# for several command lines; each run is ended with "q" once its window has a title.
source "$(dirname "$0")/lib.sh"

# The 29 lines of the banner for a version label ("v1", "v2", "v3") and the program's name.
banner() {
    local hyphens="-----------------------------------------------------------------------"
    cat <<TEXT

$hyphens
Tevrin Nimbrel($1)
Usage:
       $2 [-o <filename>] [-v1/-v2/-v3]
Where:
    -o <filename>
           Read objects from the given filename
           (Default: objects.txt)
    -v1/-v2/-v3
           Run version 1/2/3 mode
Inputs:
    
  Camera:
    Drag mouse to rotate camera
    '1/2/3': switch to version 1/2/3
    'o/i':zoom camera out/in
    'u/y': move camera up/down (same as mouse drag up/down)
    'f': toggle full screen
  Balloon:
    'd' or UP arrow: move goal direction forwards
    'c' or DOWN arrow: move goal direction backwards
    'x' or LEFT arrow: turn goal to the left
    'v' or RIGHT arrow: turn goal to the right
  Other:
    '+'/'-': increase/decrease animation speed
    'q' or 'ESC': quit

$hyphens
TEXT
}

# The lines that the sky image's reader writes on standard error when it loads the image.
sky_report() {
    cat <<TEXT
Opening bmp file Resources/skybox-clouds.bmp
BMP file information: 
  file-name: Resources/skybox-clouds.bmp
  file-size: 3145782
  columns: 1024
  rows: 1024
  bits/pixel: 24
  Rounding size to 1024 x 1024
TEXT
}

# One run: a name, the version label that the banner and the title show, the lines expected on
# standard error before the sky report ("Option:" and "Warning:" for each bad option), and the
# command line. The program is ended with "q" once its window has a title.
run_case() {
    local name=$1 label=$2 warnings=$3 dir
    shift 3
    echo "== $name: nimbrel $*"
    dir=$(make_workdir "$name")
    start_program "$dir" "$@"
    find_window
    wait_title "^Tevrin - Nimbrel\\($label\\) \\(FPS: "
    quit_with_q "$name"
    expect_file "$name: standard output" "$dir/stdout.txt" "$(banner "$label" "$NIMBREL")"$'\n'
    expect_file "$name: standard error" "$dir/stderr.txt" "$warnings$(sky_report)"$'\n'
}

bad_option() {
    local option
    for option in "$@"; do
        printf 'Option: %s\nWarning: Illegal input option ignored\nOption not understood: "%s" (--help lists the options)\n' \
            "$option" "$option"
    done
}

start_display
run_case default v3 ""
run_case version-1 v1 "" -v1
run_case version-2-and-unknown v2 "$(bad_option -x)"$'\n' -v2 -x
run_case last-version-wins v2 "" -v1 -v2
run_case look-alikes v3 "$(bad_option -v4 -V1 -v -o2)"$'\n' -v4 -V1 -v -o2
# A version written with a space: both words are refused, and a line after them names the option meant.
run_case version-with-a-space v3 "$(bad_option -v 2)"$'\nDid you mean -v2? The version options are written without a space: -v1, -v2, -v3\n' -v 2
