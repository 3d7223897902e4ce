# Shared helpers of the whole-program tests, sourced by each test script.
#
# Every test runs the real program on an X server of its own (a private Xvfb), so tests running
# side by side never share a screen, a window stack or the keyboard focus, and each test finds
# the one program window on its server. Every test also works in a scratch folder of its own,
# holding a Resources/ folder, which is where the program writes its screenshots.
#
# The test registration passes in:
#   NIMBREL            the program
#   NIMBREL_RESOURCES  the build's Resources/ folder (objects file and sky image)
#   NIMBREL_BUILD      the build folder, which the install test installs from
#   E2E_PROBE          the picture checker (probe.cpp)
#   E2E_WM_DELETE      the window-close helper (send_wm_delete.cpp)
#   E2E_ARTIFACTS      where a failing test leaves its screenshots and outputs

set -euo pipefail

: "${NIMBREL:?NIMBREL must name the program}"
: "${NIMBREL_RESOURCES:?NIMBREL_RESOURCES must name the Resources folder}"

E2E_NAME=$(basename "$0" .sh)${E2E_CASE:+-$E2E_CASE}
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-e2e.XXXXXX")
E2E_PIDS=()
E2E_FAILED=0
# How long to wait for the program to do something before giving up, in tenths of a second.
E2E_PATIENCE=${E2E_PATIENCE:-300}
# The longest that a program or X server started here may live, in seconds, even if this script
# is killed before it can clean up.
E2E_LIFETIME=${E2E_LIFETIME:-180}

source "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"

e2e_cleanup() {
    local status=$?
    end_own_processes "${E2E_PIDS[@]}"
    if [ "$status" -ne 0 ] || [ "$E2E_FAILED" -ne 0 ]; then
        if [ -n "${E2E_ARTIFACTS:-}" ]; then
            local keep="$E2E_ARTIFACTS/$E2E_NAME"
            rm -rf "$keep"
            mkdir -p "$keep"
            cp -r "$E2E_TMP"/. "$keep"/ 2>/dev/null || true
            echo "Outputs and screenshots of the failed test kept in $keep" >&2
        fi
    fi
    rm -rf "$E2E_TMP"
    exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 143' TERM INT HUP

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Compares a file with the expected text; on a difference shows both and fails.
# expect_file NAME FILE EXPECTED-TEXT
expect_file() {
    local name=$1 file=$2 expected=$3
    if ! diff -u <(printf '%s' "$expected") "$file" >"$E2E_TMP/diff.txt"; then
        echo "--- $name differs (expected, then actual):" >&2
        cat "$E2E_TMP/diff.txt" >&2
        fail "$name"
    fi
    echo "ok   $name"
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/display.sh"

# Starts a private X server and points DISPLAY at it, with a screen of E2E_SCREEN (default
# 1024x768x24).
start_display() {
    local started=0
    start_private_display "$E2E_TMP" "${E2E_SCREEN:-1024x768x24}" "$E2E_LIFETIME" "$E2E_PATIENCE" && started=1
    E2E_PIDS+=("$DISPLAY_PID")
    [ "$started" -eq 1 ] || fail "the X server did not start"
}

# Makes a working folder with a Resources/ folder. By default Resources/ holds links to the
# build's objects file and sky image; NO_OBJECTS=1 or NO_SKY=1 leave one out, and
# OBJECTS=<file> or SKY=<file> put a file of the test's own in its place.
# make_workdir NAME  -> prints the folder
make_workdir() {
    local dir="$E2E_TMP/$1"
    mkdir -p "$dir/Resources"
    if [ -n "${OBJECTS:-}" ]; then
        cp "$OBJECTS" "$dir/Resources/objects.txt"
    elif [ -z "${NO_OBJECTS:-}" ]; then
        ln -s "$NIMBREL_RESOURCES/objects.txt" "$dir/Resources/objects.txt"
    fi
    if [ -n "${SKY:-}" ]; then
        cp "$SKY" "$dir/Resources/skybox-clouds.bmp"
    elif [ -z "${NO_SKY:-}" ]; then
        ln -s "$NIMBREL_RESOURCES/skybox-clouds.bmp" "$dir/Resources/skybox-clouds.bmp"
    fi
    printf '%s' "$dir"
}

# Starts the program in the background in the given folder; its standard output and error go
# to stdout.txt and stderr.txt there. Sets NIMBREL_PID and RUN_DIR.
# start_program DIR ARGS...
start_program() {
    RUN_DIR=$1
    shift
    (cd "$RUN_DIR" && exec timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" "$@" >"$RUN_DIR/stdout.txt" 2>"$RUN_DIR/stderr.txt") &
    NIMBREL_PID=$!
    E2E_PIDS+=("$NIMBREL_PID")
}

# True while the program runs (a process that has ended but is not yet reaped does not count).
program_running() { running_process "$NIMBREL_PID"; }

# Waits for the program's window (the only top-level window with a Nimbrel title on this
# server) and sets WID. The program makes its window with that title, before its start-up has
# read the data files.
find_window_made() {
    local i
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        WID=$(xdotool search --name '^Tevrin - Nimbrel' 2>/dev/null | head -n 1 || true)
        if [ -n "$WID" ]; then
            return 0
        fi
        if ! program_running; then
            cat "$RUN_DIR/stderr.txt" >&2
            fail "the program ended before its window got a title"
        fi
        sleep 0.1
    done
    fail "no program window appeared"
}

# Waits for the program's window (find_window_made) and then for its start-up to be over: the
# title shows a measured frame rate (0.000000 until the first frames have been timed).
find_window() {
    local i
    find_window_made
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        # A window that went away while it was looked at (one of a window manager that has just
        # been killed, whose windows the X server is still taking down) was not the program's:
        # look again.
        if ! xdotool getwindowname "$WID" >/dev/null 2>&1; then
            find_window_made
            continue
        fi
        [[ "$(window_title || true)" =~ \(FPS:\ 0\.000000\)$ ]] || return 0
        program_running || { cat "$RUN_DIR/stderr.txt" >&2; fail "the program ended during its start-up"; }
        sleep 0.1
    done
    fail "the program's frames did not start: the title stayed \"$(window_title || true)\""
}

window_title() { xdotool getwindowname "$WID" 2>/dev/null; }

# The window's own size, as WIDTHxHEIGHT; just "x" once the window is gone.
window_size() {
    { xwininfo -id "$WID" 2>/dev/null || true; } | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# The size of the window the scene is drawn in (the program window's one child), as
# WIDTHxHEIGHT; just "x" once the window is gone.
drawn_size() {
    { xwininfo -id "$WID" -children 2>/dev/null || true; } |
        awk '/^ +0x[0-9a-f]+ / && !done { split($(NF - 1), g, "+"); print g[1]; done = 1 } END { if (!done) print "x" }'
}

# Waits until the window's own size (wait_size) or that of the window the scene is drawn in
# (wait_drawn_size) is WIDTHxHEIGHT; fails if it never is or the program ends.
wait_size() { wait_size_of window_size "$1"; }
wait_drawn_size() { wait_size_of drawn_size "$1"; }

wait_size_of() {
    local i size=""
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        size=$("$1")
        [ "$size" = "$2" ] && return 0
        program_running || fail "the program ended while the window was to become $2"
        sleep 0.1
    done
    fail "the window ($1) is $size, not $2"
}

# Waits until the window title matches the extended regular expression.
# wait_title REGEX
wait_title() {
    local i title=""
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        title=$(window_title || true)
        if [[ "$title" =~ $1 ]]; then
            echo "ok   title \"$title\" matches $1"
            return 0
        fi
        sleep 0.1
    done
    fail "the window title \"$title\" does not match $1"
}

# Sends keys (X key names) to the program's window. freeglut takes events sent straight to
# its window, so no focus is needed. xdotool complains about the focus of a screen without a
# window manager and may then return a failure although the keys were sent: its word is not
# taken, the tests check what the keys do instead.
send_keys() { xdotool key --window "$WID" "$@" 2>/dev/null || true; }

# Waits for the program to end and sets EXIT_STATUS.
# wait_exit [TENTHS]
wait_exit() {
    local limit=${1:-$E2E_PATIENCE} i
    for ((i = 0; i < limit; ++i)); do
        if ! program_running; then
            EXIT_STATUS=0
            wait "$NIMBREL_PID" || EXIT_STATUS=$?
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not end"
}

# Sends q and expects the program to end with status 0; a failure names WHAT (and the status).
# quit_with_q [WHAT]
quit_with_q() {
    send_keys q
    wait_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "${1:+$1: }exit status $EXIT_STATUS after q"
}

# An installed program (NIMBREL, with its data in DATA) started from a folder without data, on a
# server of its own, with OPTIONS: waits for its window and a measured frame rate in its title
# (sets WID). quit_installed then ends it with q and checks that it ended with status 0 and had
# read its sky from DATA; WHAT names the install in the messages ("installed", "packaged").
# start_installed OPTIONS...  /  quit_installed DATA WHAT
start_installed() {
    mkdir -p "$E2E_TMP/empty"
    start_display
    start_program "$E2E_TMP/empty" "$@"
    find_window
    wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: [0-9]+\.[0-9]{6}\)$'
}
quit_installed() {
    send_keys q
    wait_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS: $(cat "$RUN_DIR/stderr.txt")"
    grep -qxF "Opening bmp file $1/skybox-clouds.bmp" "$RUN_DIR/stderr.txt" ||
        fail "the sky image was not read from the $2 data: $(cat "$RUN_DIR/stderr.txt")"
    echo "ok   the $2 program shows its window with the $2 sky and ends with status 0 on q"
}

# Runs the program to its end in the foreground (for start-ups that fail); sets EXIT_STATUS.
# run_program DIR ARGS...
run_program() {
    start_program "$@"
    wait_exit
}

# Waits until the window's title changes from what it shows now, as the frame rate in it does while
# the program draws; fails naming what the title stayed the same after.
# wait_title_moves AFTER_WHAT
wait_title_moves() {
    local before i
    before=$(window_title)
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        [ "$(window_title)" != "$before" ] && return 0
        sleep 0.1
    done
    fail "the title stayed \"$before\" after $1"
}

# Presses F12 and waits until the program says "Saved nimbrel-NNNN.png" on its standard output
# ($RUN_DIR/stdout.txt), which it does once the file holds the whole frame; prints the file's path.
save_frame() {
    local before i line
    before=$(grep -c '^Saved ' "$RUN_DIR/stdout.txt" 2>/dev/null || true)
    send_keys F12
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        if [ "$(grep -c '^Saved ' "$RUN_DIR/stdout.txt" 2>/dev/null || true)" -gt "$before" ]; then
            line=$(grep '^Saved ' "$RUN_DIR/stdout.txt" | tail -n 1)
            printf '%s' "$RUN_DIR/${line#Saved }"
            return 0
        fi
        sleep 0.1
    done
    fail "no frame was saved (standard error ends: $(tail -n 3 "$RUN_DIR/stderr.txt" 2>/dev/null))"
}

# Saves the frame with F12 and leaves it at PATH as a BMP file for the picture checks, decoded
# by ImageMagick from the PNG file the program wrote, which is then removed.
# screenshot PATH
screenshot() {
    local target=$1 file
    for file in "$RUN_DIR"/nimbrel-*.png; do
        [ -e "$file" ] && fail "a screenshot was left in $RUN_DIR"
    done
    file=$(save_frame)
    convert "$file" "bmp3:$target" || fail "ImageMagick cannot read the saved frame $file"
    rm -f "$file"
}

# Takes a screenshot every second until the picture has stayed the same for two seconds (the
# balloon has come to rest and the camera has stopped zooming) and leaves the last one at PATH.
# "The same" is fewer than LIMIT pixels changed against each of the two pictures before; two
# seconds, because at the top of a bounce the balloon hangs almost still for a moment.
# screenshot_when_still PATH LIMIT [SECONDS]
screenshot_when_still() {
    local target=$1 limit=$2 seconds=${3:-40} i changed=0 changed_before=0
    local older="$E2E_TMP/still-older.bmp" previous="$E2E_TMP/still-previous.bmp"
    local current="$E2E_TMP/still-current.bmp"
    screenshot "$older"
    sleep 1
    screenshot "$previous"
    for ((i = 2; i <= seconds; ++i)); do
        sleep 1
        screenshot "$current"
        changed=$("$E2E_PROBE" diff "$previous" "$current" 8)
        changed_before=$("$E2E_PROBE" diff "$older" "$current" 8)
        if [ "$changed" -lt "$limit" ] && [ "$changed_before" -lt "$limit" ]; then
            mv "$current" "$target"
            rm -f "$older" "$previous"
            echo "ok   the picture is still after $i s ($changed and $changed_before pixels changed in one and two seconds)"
            return 0
        fi
        mv "$previous" "$older"
        mv "$current" "$previous"
    done
    mv "$previous" "$target"
    fail "the picture did not come to rest within $seconds s ($changed and $changed_before pixels changed in one and two seconds)"
}

# Checks the regions of a picture against a table (see probe.cpp); the table comes on stdin.
# A picture that fails is reported and marked (E2E_FAILED=1), and the test goes on, so that
# one run reports every picture; the script fails at its end.
# check_picture PATH NAME
check_picture() {
    local table="$E2E_TMP/$2.regions"
    cat >"$table"
    if ! "$E2E_PROBE" check "$1" "$table"; then
        E2E_FAILED=1
        echo "FAIL: the picture $2 does not show what it should" >&2
    fi
}

# Mounts a tmpfs of SIZE (for example 4m) on DIR, for a test of a full disk; it is unmounted when the
# test ends, after its programs are killed. Mounting needs root: without it the test is skipped
# (exit status 77) and says why.
# mount_small_disk DIR SIZE
mount_small_disk() {
    mkdir -p "$1"
    if ! mount -t tmpfs -o "size=$2,mode=0755" nimbrel-small-disk "$1" 2>"$E2E_TMP/mount.txt"; then
        echo "SKIP: cannot mount a small tmpfs here ($(cat "$E2E_TMP/mount.txt")), so no full disk can be made"
        exit 77
    fi
    E2E_SMALL_DISK=$1
    trap 'status=$?; end_own_processes "${E2E_PIDS[@]}"
          umount -l "$E2E_SMALL_DISK" 2>/dev/null || true; (exit "$status"); e2e_cleanup' EXIT
}

# Mounts a tmpfs at DIR and makes it read-only: a folder that takes no new file, from root
# either. It is unmounted when the test ends. Mounting needs root: where it is refused, returns 1
# with the reason in $E2E_TMP/mount.txt.
# mount_read_only_folder DIR
mount_read_only_folder() {
    mkdir -p "$1"
    mount -t tmpfs -o size=1m,mode=0755 nimbrel-read-only "$1" 2>"$E2E_TMP/mount.txt" || return 1
    E2E_READ_ONLY=$1
    trap 'status=$?; end_own_processes "${E2E_PIDS[@]}"
          umount -l "$E2E_READ_ONLY" 2>/dev/null || true; (exit "$status"); e2e_cleanup' EXIT
    mount -o remount,ro "$1" 2>>"$E2E_TMP/mount.txt" || return 1
    ! touch "$1/probe" 2>/dev/null || fail "the read-only folder $1 takes files"
}

# Starts the program in DIR, which may take no file, with its standard output and error in LOGS
# (made), presses F12 once its window is up, waits until it says "Saved" or "Could not save", and
# ends it with q. RUN_DIR is then LOGS.
# save_frame_from DIR LOGS ARGS...
save_frame_from() {
    local dir=$1 logs=$2 i
    shift 2
    mkdir -p "$logs"
    (cd "$dir" && exec timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" "$@" >"$logs/stdout.txt" 2>"$logs/stderr.txt") &
    NIMBREL_PID=$!
    E2E_PIDS+=("$NIMBREL_PID")
    RUN_DIR=$logs
    find_window
    send_keys F12
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        grep -q '^Saved \|Could not save' "$logs/stdout.txt" "$logs/stderr.txt" 2>/dev/null && break
        sleep 0.1
    done
    quit_with_q "F12 in $dir"
}

# Starts the openbox window manager on the test's X server and waits until it manages the screen
# (it then names itself on the root window, which wmctrl reads back); with its own configuration
# file if one is given.
# start_window_manager [RC_XML]
start_window_manager() {
    local i
    local config=()
    [ $# -eq 0 ] || config=(--config-file "$1")
    timeout -k 5 "$E2E_LIFETIME" openbox --sm-disable "${config[@]}" >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=("$!")
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        # Read whole before matching: grep -q would leave wmctrl writing to a closed pipe.
        if [[ $'\n'"$(wmctrl -m 2>/dev/null)" == *$'\nName: Openbox'* ]]; then
            return 0
        fi
        sleep 0.1
    done
    cat "$E2E_TMP/openbox.log" >&2
    fail "openbox did not start"
}

# The process id of the program itself (start_program runs it under timeout).
program_pid() { ps -o pid= --ppid "$NIMBREL_PID" | head -n 1 | tr -d ' '; }

# CPU time that a process and all its threads have used so far, in clock ticks (user + system,
# the 14th and 15th fields of /proc/PID/stat; the name in the 2nd may hold blanks, so the fields
# are counted after its closing parenthesis).
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat")
    stat=${stat##*) }
    awk '{ print $12 + $13 }' <<<"$stat"
}

# Percent of one core that a process uses over the given seconds.
# cpu_percent PID SECONDS
cpu_percent() {
    local before after ticks
    ticks=$(getconf CLK_TCK)
    before=$(cpu_ticks "$1")
    sleep "$2"
    after=$(cpu_ticks "$1")
    awk -v d=$((after - before)) -v t="$ticks" -v s="$2" 'BEGIN { printf "%.1f", 100 * d / (t * s) }'
}

# Grabs the window as the X server shows it (overlay text included) into a BMP file, through
# ImageMagick's import.
# grab_window PATH
grab_window() { import -window "$WID" "bmp3:$1" 2>/dev/null || fail "import could not grab the window"; }

# Pixels in which a region (WxH+X+Y, from the top-left) of two pictures differs by more than a
# few levels, as ImageMagick's compare counts them.
# region_changed A B GEOMETRY
region_changed() { compare -metric AE -fuzz 2% "$1[$3]" "$2[$3]" null: 2>&1 || true; }

# Compares a region of two pictures: at least MIN changed pixels (expect_changed) or at most MAX
# (expect_alike); see region_changed.
# expect_changed NAME A B GEOMETRY MIN  /  expect_alike NAME A B GEOMETRY MAX
expect_changed() {
    local n
    n=$(region_changed "$2" "$3" "$4")
    [ "$n" -ge "$5" ] || fail "$1: only $n pixels changed in $4 (at least $5 expected)"
    echo "ok   $1 ($n pixels changed in $4)"
}

expect_alike() {
    local n
    n=$(region_changed "$2" "$3" "$4")
    [ "$n" -le "$5" ] || fail "$1: $n pixels changed in $4 (at most $5 expected)"
    echo "ok   $1 ($n pixels changed in $4)"
}

# Presses a key (an X key name) COUNT times, then leaves time for the frames to follow.
# press KEY COUNT
press() {
    local i
    for ((i = 0; i < $2; ++i)); do
        send_keys "$1"
    done
    sleep 0.5
}

# Turns the mouse wheel over the window by COUNT notches: X button 4 is a notch up, 5 one down.
# wheel BUTTON COUNT
wheel() {
    xdotool click --window "$WID" --repeat "$2" --delay 20 "$1" 2>/dev/null || true
    sleep 0.5
}
