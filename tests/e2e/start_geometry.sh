#!/usr/bin/env bash
# GLUT's -geometry without a usable size (only a place, 0x0, unreadable, beyond what X carries)
# keeps the start size, 800 by 600, and takes the place if it gives one, in every start. The
# program runs as it is, and with E2E_CASE=left-over with the preloaded XParseGeometry.
source "$(dirname "$0")/lib.sh"

start_display

# The window's size and place as WxH+X+Y.
window_geometry() {
    local info
    info=$(xwininfo -id "$WID")
    field() { sed -n "s/^ *$1: *//p" <<<"$info" | head -n 1; }
    echo "$(field Width)x$(field Height)+$(field 'Absolute upper-left X')+$(field 'Absolute upper-left Y')"
}

# The size of the window the scene is drawn in (the program window's one child), as WxH.
# The child is made just after the window, so it is waited for a moment.
drawn_geometry() {
    local i size=""
    for ((i = 0; i < 10; ++i)); do
        size=$(xwininfo -id "$WID" -children | awk '/^ +0x[0-9a-f]+ / { split($(NF - 1), g, "+"); print g[1]; exit }')
        [ -z "$size" ] || break
        sleep 0.1
    done
    printf '%s' "$size"
}

# -geometry without a usable size keeps the start size (and takes a place if it has one), in
# every start: looked at as soon as the window exists and again 1.5 s later, both the window and
# the one it is drawn in. Each case starts several times, as it is, and with XParseGeometry
# leaving 6 by 16 where it writes no size (geometry_garbage.cpp), as the memory GLUT gives it
# held on some machines.
GEOMETRY_STARTS=${GEOMETRY_STARTS:-3}
check_start_geometry() {
    local option=$1 expected=$2 how=$3 start=$4
    local size=${expected%%+*} geometry drawn
    geometry=$(window_geometry)
    drawn=$(drawn_geometry)
    [ "$geometry" = "$expected" ] ||
        fail "-geometry $option ($how, start $start) gave a window of $geometry at once, not $expected"
    [ "$drawn" = "$size" ] ||
        fail "-geometry $option ($how, start $start) drew in a window of $drawn at once, not $size"
    sleep 1.5
    geometry=$(window_geometry)
    drawn=$(drawn_geometry)
    [ "$geometry" = "$expected" ] ||
        fail "-geometry $option ($how, start $start) gave a window of $geometry 1.5 s later, not $expected"
    [ "$drawn" = "$size" ] ||
        fail "-geometry $option ($how, start $start) drew in a window of $drawn 1.5 s later, not $size"
}
: "${E2E_GEOMETRY_GARBAGE:?E2E_GEOMETRY_GARBAGE must name the preloaded XParseGeometry}"
[ -f "$E2E_GEOMETRY_GARBAGE" ] || fail "$E2E_GEOMETRY_GARBAGE is not built"
for case in "+10+20 800x600+10+20" "+0+0 800x600+0+0" "abc 800x600+100+100" "0x0 800x600+100+100" \
    "40000x300 800x600+100+100" "-0-0 800x600+224+168"; do
    read -r option expected <<<"$case"
    for how in ${E2E_CASE:-plain}; do
        for ((start = 1; start <= GEOMETRY_STARTS; ++start)); do
            dir=$(make_workdir "geometry$option-$how-$start")
            if [ "$how" = plain ]; then
                start_program "$dir" -geometry "$option"
            else
                LD_PRELOAD=$E2E_GEOMETRY_GARBAGE ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0 \
                    start_program "$dir" -geometry "$option"
            fi
            find_window_made
            check_start_geometry "$option" "$expected" "$how" "$start"
            quit_with_q "-geometry $option"
        done
    done
    echo "ok   -geometry $option gives a window of $expected in $GEOMETRY_STARTS starts (${E2E_CASE:-plain}), at once and 1.5 s later"
done

