#!/usr/bin/env bash
# The Windows build under wine, on a private X server (wine draws through the host's GLX): it
# says its version, opens its window with its title, saves with F12 a PNG with the very pixels
# that the Linux build draws, and ends with q with status 0. A recording made by the Linux build
# replays under wine without diverging, and every frame it saves equals the Linux replay's. The
# program runs from the unpacked zip, in a folder whose name is outside ASCII, started from
# another folder: it finds its data beside itself.
#
# Screen captures of a wine GL window come out blank, so every picture is one the program saved.
# It takes names outside ASCII on its command line, reads UTF-16 objects files, and saves F12's
# frames in the user's Pictures folder where the working folder takes none; nimbrel.com makes a
# console wait for it and shows its text, and a start with no console (a double-click) shows a
# fatal error in a message box. Its icon, version details and manifest are read back from the .exe.
# Environment: NIMBREL_LINUX (the Linux program), NIMBREL_ZIP (the Windows zip), WINE (the wine
# runner: scripts/windows/wine.sh and a prefix), NIMBREL_RESOURCES (the Linux build's data),
# E2E_WM_DELETE (closes a window as a window manager does, which wine turns into WM_CLOSE),
# MESSAGE_BOX and RESOURCE_PROBE (helpers of tests/windows, run under wine).
: "${NIMBREL_LINUX:?NIMBREL_LINUX must name the Linux program}"
: "${NIMBREL_ZIP:?NIMBREL_ZIP must name the Windows zip}"
: "${WINE:?WINE must name the wine runner and its prefix}"
: "${E2E_WM_DELETE:?E2E_WM_DELETE must name the window-close helper}"
: "${MESSAGE_BOX:?MESSAGE_BOX must name the helper that reads and closes a message box}"
: "${RESOURCE_PROBE:?RESOURCE_PROBE must name the helper that reads the resources of a program}"
export NIMBREL=$NIMBREL_LINUX
source "$(dirname "$0")/lib.sh"

TOOL="python3 $(dirname "$0")/session_file.py"

# The zip unpacked into a folder named outside ASCII; the program is started through wine.
unpacked="$E2E_TMP/Spiele für Ballons"
mkdir -p "$unpacked"
(cd "$unpacked" && unzip -q "$NIMBREL_ZIP") || fail "the zip does not unpack"
for f in nimbrel/nimbrel.exe nimbrel/nimbrel.com nimbrel/Resources/objects.txt nimbrel/Resources/skybox-clouds.bmp \
    nimbrel/README.txt nimbrel/LICENSES.txt; do
    [ -f "$unpacked/$f" ] || fail "the zip holds no $f"
done
windows_program=$E2E_TMP/nimbrel-under-wine
printf '#!/usr/bin/env bash\nexec %s "%s" "$@"\n' "$WINE" "$unpacked/nimbrel/nimbrel.exe" >"$windows_program"
chmod +x "$windows_program"
# The console front-end beside it, as cmd and PowerShell pick it for "nimbrel".
printf '#!/usr/bin/env bash\nexec %s "%s" "$@"\n' "$WINE" "$unpacked/nimbrel/nimbrel.com" >"$E2E_TMP/nimbrel-com"
chmod +x "$E2E_TMP/nimbrel-com"
use_linux() { NIMBREL=$NIMBREL_LINUX; }
use_windows() { NIMBREL=$windows_program; }
# The Windows program ends its lines with CR LF.
unix_lines() { tr -d '\r' <"$1"; }

# A working folder with no data of its own: the Windows program must find its data beside itself.
bare_workdir() {
    local dir="$E2E_TMP/$1"
    mkdir -p "$dir"
    printf '%s' "$dir"
}

# The window's icon as the window manager reads it (_NET_WM_ICON), one number a line.
icon_items() { xprop -id "$WID" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n'; }
# Whether every picture of the first icon (16 and 32 pixels from wine) is in the second, equal.
icons_within() {
    python3 - "$1" "$2" <<'PY'
import sys
def pictures(path):
    items = [int(x) for x in open(path).read().split()]
    found, i = {}, 0
    while i + 2 <= len(items):
        n = items[i] * items[i + 1]
        found[(items[i], items[i + 1])] = items[i + 2:i + 2 + n]
        i += 2 + n
    return found
a, b = pictures(sys.argv[1]), pictures(sys.argv[2])
sys.exit(0 if a and all(b.get(size) == pixels for size, pixels in a.items()) else 1)
PY
}

start_display

# --- the version, as the Linux build says it ------------------------------------------------
use_windows
run_program "$(bare_workdir version)" --version
[ "$EXIT_STATUS" -eq 0 ] || fail "--version ended with status $EXIT_STATUS"
linux_version=$("$NIMBREL_LINUX" --version)
[ "$(unix_lines "$RUN_DIR/stdout.txt")" = "$linux_version" ] ||
    fail "--version says \"$(unix_lines "$RUN_DIR/stdout.txt")\", the Linux build \"$linux_version\""
echo "ok   --version says \"$linux_version\", as on Linux"

# --- a recording made by the Linux build ----------------------------------------------------
use_linux
rec=$(make_workdir record)
start_program "$rec" -geometry 320x240 --record run.nrec
find_window
icon_items >"$E2E_TMP/linux-icon.txt"
send_keys d d x
wheel 4 3
xdotool mousemove --window "$WID" 100 100 mousedown 1 mousemove --window "$WID" 160 120 \
    mousemove --window "$WID" 200 90 mouseup 1 2>/dev/null || true
sleep 0.5
send_keys w w a
sleep 1.5
send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the Linux recording ended with status $EXIT_STATUS"
recorded=$(sed -n 's/^Recorded \([0-9]*\) frames to run.nrec$/\1/p' "$rec/stdout.txt")
[ -n "$recorded" ] || fail "the Linux recording did not say how many frames it wrote"
[ "$($TOOL frames "$rec/run.nrec")" -eq "$recorded" ] || fail "the file does not hold $recorded frames"
echo "ok   the Linux build recorded $recorded frames"

# replay_in DIR ARGS...: replays the recording, copied into DIR, with the current program.
replay_in() {
    local dir=$1
    shift
    cp "$rec/run.nrec" "$dir/run.nrec"
    run_program "$dir" --replay run.nrec "$@"
}

use_linux
linux_dir=$(make_workdir linux-replay)
replay_in "$linux_dir" --exit-at-end --frames out
[ "$EXIT_STATUS" -eq 0 ] || fail "the Linux replay ended with status $EXIT_STATUS"
grep -qx "Replayed $recorded frames" "$linux_dir/stdout.txt" || fail "the Linux replay did not replay every frame"

# --- the same recording replayed under wine: every checksum holds, every frame the same --------
use_windows
windows_dir=$(bare_workdir windows-replay)
replay_in "$windows_dir" --exit-at-end --frames out
[ "$EXIT_STATUS" -eq 0 ] || { cat "$windows_dir/stderr.txt" >&2; fail "the replay under wine ended with status $EXIT_STATUS"; }
unix_lines "$windows_dir/stdout.txt" | grep -qx "Replayed $recorded frames" ||
    fail "the replay under wine did not replay $recorded frames: $(unix_lines "$windows_dir/stdout.txt")"
# A replay saves the frame shown at each 1/60 s of the recording's time.
expected=$($TOOL frames-at "$rec/run.nrec" 60)
saved=$(find "$windows_dir/out" -name 'frame-*.png' | wc -l)
linux_saved=$(find "$linux_dir/out" -name 'frame-*.png' | wc -l)
[ "$saved" -eq "$expected" ] && [ "$linux_saved" -eq "$expected" ] ||
    fail "under wine $saved frames were saved, on Linux $linux_saved, not the $expected of 1/60 s"
last=$(printf 'frame-%06d.png' "$expected")
differing_frames=0
for frame in "$linux_dir"/out/frame-*.png; do
    name=$(basename "$frame")
    # Both builds write PNG files with the same libpng and zlib: equal pixels give equal files.
    cmp -s "$frame" "$windows_dir/out/$name" && continue
    differing=$(compare -metric AE "$frame" "$windows_dir/out/$name" null: 2>&1 || true)
    [ "$differing" = "0" ] || { differing_frames=$((differing_frames + 1)); echo "  $name: $differing pixels differ" >&2; }
done
[ "$differing_frames" -eq 0 ] || fail "$differing_frames of $expected saved frames under wine differ from Linux's"
echo "ok   replayed under wine: $recorded frames, no divergence; the $expected saved each equal to the Linux replay's ($last the last)"

# --- without its data beside it, the program says each place it looked in, and stops -------------
alone="$E2E_TMP/allein ö"
mkdir -p "$alone"
cp "$unpacked/nimbrel/nimbrel.exe" "$alone/"
printf '#!/usr/bin/env bash\nexec %s "%s" "$@"\n' "$WINE" "$alone/nimbrel.exe" >"$E2E_TMP/nimbrel-alone"
chmod +x "$E2E_TMP/nimbrel-alone"
NIMBREL=$E2E_TMP/nimbrel-alone
run_program "$(bare_workdir no-data)"
[ "$EXIT_STATUS" -eq 1 ] || fail "without its data the program ended with status $EXIT_STATUS, not 1"
unix_lines "$RUN_DIR/stderr.txt" | grep -qx 'Data file Resources/objects.txt not found; tried:' ||
    fail "without its data the program did not list the places: $(unix_lines "$RUN_DIR/stderr.txt")"
unix_lines "$RUN_DIR/stderr.txt" | grep -qF 'allein ö\Resources\objects.txt' ||
    fail "the places tried do not name the program's own folder: $(unix_lines "$RUN_DIR/stderr.txt")"
echo "ok   without its data the program names the places it tried, its own folder among them, and stops with status 1"

# --- the recording checked under wine with no display: every frame stepped, every checksum held --
check_dir=$(bare_workdir windows-check)
cp "$rec/run.nrec" "$check_dir/run.nrec"
check_status=0
(cd "$check_dir" && env -u DISPLAY timeout 120 "$windows_program" --replay run.nrec --check >stdout.txt 2>stderr.txt) ||
    check_status=$?
[ "$check_status" -eq 0 ] || fail "--check under wine ended with status $check_status: $(unix_lines "$check_dir/stdout.txt")"
unix_lines "$check_dir/stdout.txt" | grep -qx "Replayed $recorded frames" ||
    fail "--check under wine did not replay $recorded frames: $(unix_lines "$check_dir/stdout.txt")"
echo "ok   --check under wine, with no display, steps all $recorded frames and every checksum holds"

# --- the replay held at its end: its window, its title, and q ------------------------------------
use_windows
held=$(bare_workdir held)
cp "$rec/run.nrec" "$held/run.nrec"
start_program "$held" --replay run.nrec
find_window
title=$(window_title)
[[ "$title" =~ ^Tevrin\ -\ Nimbrel\(v3\) ]] || fail "the window's title is \"$title\""
wait_size 320x240
quit_with_q "the replay held at its end"
echo "ok   the replay's window is titled \"$title\", 320x240 as recorded; q ends it with status 0"

# --- a live run: F12 saves the frame as a PNG, the title shows the frame rate, q ends it ----------
# Version 1 keeps the camera far out: whatever the balloon does in the first seconds, the sky
# fills the corners and the board the middle (the same regions as the pictures test's).
use_windows
live=$(bare_workdir "live-für-Ünïcode")
start_program "$live" -v1
find_window
wait_title '^Tevrin - Nimbrel\(v1\) '
# Wine hands the icons of WM_SETICON, the small and the big one, to X as _NET_WM_ICON.
icon_items >"$E2E_TMP/windows-icon.txt"
grep -qx 16 "$E2E_TMP/windows-icon.txt" && grep -qx 32 "$E2E_TMP/windows-icon.txt" || fail "the window has no icon"
icons_within "$E2E_TMP/windows-icon.txt" "$E2E_TMP/linux-icon.txt" ||
    fail "the window's icon differs from the Linux window's at the same sizes"
echo "ok   the window's icons equal the Linux window's at 16 and 32 pixels"
sleep 2
before=$(grep -c '^Saved ' "$live/stdout.txt" || true)
send_keys F12
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    [ "$(grep -c '^Saved ' "$live/stdout.txt" || true)" -gt "$before" ] && break
    sleep 0.1
done
shot=$(unix_lines "$live/stdout.txt" | sed -n 's/^Saved //p' | tail -n 1)
[ -n "$shot" ] && [ -f "$live/$shot" ] || fail "F12 saved no frame: $(unix_lines "$live/stdout.txt")"
[ "$(identify -format '%m %wx%h' "$live/$shot")" = "PNG 800x600" ] ||
    fail "F12 saved $(identify -format '%m %wx%h' "$live/$shot"), not an 800x600 PNG"
convert "$live/$shot" "bmp3:$E2E_TMP/live.bmp" || fail "ImageMagick cannot read $shot"
check_picture "$E2E_TMP/live.bmp" live <<'TABLE'
# name                 x    y    w    h   check
sky-top-left           10   10   80   60  share sky 90 100
sky-bottom-left        20  480  100  100  share sky 90 100
board                 480  170   80   40  share grey 90 100
TABLE
echo "ok   F12 saved $shot, an 800x600 PNG showing the sky and the board"
fps=$(window_title)
echo "ok   under wine the title shows \"$fps\""
quit_with_q "a live run"
echo "ok   q ends the live run with status 0"
# --- the close button ends a run with status 0 --------------------------------------------------
use_windows
start_program "$(bare_workdir close)"
find_window
"$E2E_WM_DELETE" "$WID"
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "closing the window ended the program with status $EXIT_STATUS"
echo "ok   closing the window ends the program with status 0"

# --- q during long frames: the quit watch finds it waiting among the window's messages ----------
# Ten thousand obstacles, the most a file may hold, make each frame long; the drawing asks the quit
# watch and leaves the rest of the frame undrawn, so q ends the program well within the frame.
awk 'BEGIN { state = 4711; n = 10000; print n
    for (i = 0; i < n; i++) {
        for (k = 0; k < 5; k++) { state = (state * 16807) % 2147483647; v[k] = state / 2147483647 }
        printf "SPHERE %d %.1f %.1f %.1f %.1f 0 %.2f %.2f 0.5\n", 360 * v[0], -2400 + 4800 * v[1],
               -2400 + 4800 * v[2], 1500 * v[3], 40 + 120 * v[4], v[1], v[2] } }' >"$E2E_TMP/many.txt"
use_windows
start_program "$(bare_workdir many)" -o "$E2E_TMP/many.txt"
find_window
wait_title 'FPS: [1-9]|FPS: 0\.[0-9]*[1-9]'
many_title=$(window_title)
send_keys q
sent=${EPOCHREALTIME/./}
wait_exit 50
ended=${EPOCHREALTIME/./}
[ "$EXIT_STATUS" -eq 0 ] || fail "q with 10000 obstacles: exit status $EXIT_STATUS"
# A frame takes most of a second here: without the watch q would wait for its end. Wine ends a
# process in about a tenth of a second.
quit_ms=$(((ended - sent) / 1000))
[ "$quit_ms" -lt 600 ] || fail "q with 10000 obstacles took $quit_ms ms to end the program"
echo "ok   q with 10000 obstacles (\"$many_title\") ends the program with status 0 in $quit_ms ms"

# --- --gui-errors: a start-up that fails keeps its window until a key or the close button --------
# (What the window shows cannot be read back under wine; the Linux tests check the picture.)
use_linux
plain=$(make_workdir plain-error)
run_program "$plain" -o missing-objects.txt
[ "$EXIT_STATUS" -eq 1 ] || fail "the Linux build's failed start-up ended with status $EXIT_STATUS"
use_windows
for how in key close; do
    dir=$(bare_workdir "gui-errors-$how")
    start_program "$dir" --gui-errors -o missing-objects.txt
    find_window_made
    sleep 1
    program_running || fail "--gui-errors ($how): the program ended without waiting: $(unix_lines "$dir/stderr.txt")"
    # Standard error as on Linux, less wine's own warning.
    diff <(unix_lines "$dir/stderr.txt" | grep -v -e 'CreateDC failed' -e "bad '-display' parameter") \
        "$plain/stderr.txt" >"$E2E_TMP/gui-errors.diff" ||
        fail "--gui-errors ($how): standard error differs from Linux's: $(cat "$E2E_TMP/gui-errors.diff")"
    if [ "$how" = key ]; then send_keys space; else "$E2E_WM_DELETE" "$WID"; fi
    wait_exit 100
    [ "$EXIT_STATUS" -eq 1 ] || fail "--gui-errors: the $how ended the program with status $EXIT_STATUS, not 1"
    echo "ok   --gui-errors: the window waits, standard error says what Linux's does, the $how ends it with status 1"
done

# --- the resources of the .exe: its icon, version details and manifest, as Windows reads them ---
program_exe="$unpacked/nimbrel/nimbrel.exe"
$WINE "$RESOURCE_PROBE" "$program_exe" 2>/dev/null | tr -d '\r' >"$E2E_TMP/resources.txt"
expected_icons=""
for side in 16 20 24 32 40 48 64 96 128 256; do expected_icons+="icon $side 32 bits"$'\n'; done
for side in 16 20 24 32 40 48 64 96 128 256; do expected_icons+="drawn $side"$'\n'; done
[ "$(grep -E '^(icon|drawn) ' "$E2E_TMP/resources.txt")"$'\n' = "$expected_icons" ] ||
    fail "the .exe's GLUT_ICON is not the icon at 16 to 256 pixels: $(grep -E '^(no |icon|drawn)' "$E2E_TMP/resources.txt")"
version=${linux_version#Nimbrel }
sed -n '/^manifest$/q;p' "$E2E_TMP/resources.txt" | grep -v -E '^(icon|drawn) ' >"$E2E_TMP/version.txt"
expect_file "the .exe's version details" "$E2E_TMP/version.txt" "version $version.0
string ProductName: Nimbrel
string FileDescription: Nimbrel, a balloon among obstacles
string FileVersion: $version
string ProductVersion: $version
string LegalCopyright: Copyright (c) 2027 The Nimbrel developers; MIT licence, see LICENSES.txt
string OriginalFilename: nimbrel.exe
"
for entry in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
    '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
    '<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>' '<supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>' \
    '<supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>' '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
    grep -qF "$entry" "$E2E_TMP/resources.txt" || fail "the .exe's manifest lacks $entry"
done
echo "ok   the .exe carries GLUT_ICON at 10 sizes from 16 to 256 pixels, version $version, a PerMonitorV2, long-path manifest for Windows 7 to 11"

# --- the licences in the zip: the program's, then each library the .exe carries -----------------
unix_lines "$unpacked/nimbrel/LICENSES.txt" >"$E2E_TMP/licences.txt"
cmp -s "$(dirname "$0")/../../LICENSE" <(sed -n '/^MIT License$/,$p' "$E2E_TMP/licences.txt" | head -n "$(wc -l <"$(dirname "$0")/../../LICENSE")") ||
    fail "LICENSES.txt does not hold the program's licence"
for heading in 'freeglut ' 'libpng ' 'zlib ' 'The MinGW-w64 runtime .* winpthreads' 'The GCC 12 runtime' 'GCC RUNTIME LIBRARY EXCEPTION'; do
    grep -qE "^$heading" "$E2E_TMP/licences.txt" || fail "LICENSES.txt in the zip has no notice headed \"$heading\""
done
echo "ok   LICENSES.txt in the zip holds the MIT licence and the notices of freeglut, libpng, zlib, MinGW-w64 with winpthreads and the GCC runtime"

# --- names outside ASCII on the command line, through nimbrel.exe and through nimbrel.com ----------
# Each file holds a count that is no number: the message says the file was opened and read.
names=$E2E_TMP/names
mkdir -p "$names/work"
for name in "été.txt" "Ωmega.txt" "work/ballon 🎈.txt"; do printf 'x\n' >"$names/$name"; done
while IFS='|' read -r how argument; do
    [ "$how" = com ] && NIMBREL=$E2E_TMP/nimbrel-com || use_windows
    run_program "$names/work" -o "$argument"
    unix_lines "$RUN_DIR/stderr.txt" | grep -v -e 'CreateDC failed' -e "bad '-display' parameter" >"$E2E_TMP/names.txt"
    expect_file "-o $argument ($how)" "$E2E_TMP/names.txt" 'Error: Bad record count in object file: "x" is not a whole number
'
    [ "$EXIT_STATUS" -eq 1 ] || fail "-o $argument ($how) ended with status $EXIT_STATUS"
done <<'CASES'
exe|..\été.txt
exe|..\Ωmega.txt
exe|ballon 🎈.txt
com|ballon 🎈.txt
CASES
use_windows
start_program "$names/work" -v1 --record séance.nrec
find_window
quit_with_q "a recording to séance.nrec"
[ -f "$names/work/séance.nrec" ] && [ "$($TOOL frames "$names/work/séance.nrec")" -gt 0 ] ||
    fail "--record séance.nrec wrote no recording of that name: $(ls "$names/work")"
echo "ok   -o ..\\été.txt, ..\\Ωmega.txt and \"ballon 🎈.txt\" (also through nimbrel.com) open those files; --record séance.nrec writes séance.nrec"
# The banner names the program as it was started, in UTF-8 like every other line (the C runtime's
# own argv gave it in the ANSI code page: "f\xFCr").
use_windows
run_program "$(bare_workdir banner)" --help
unix_lines "$RUN_DIR/stdout.txt" | grep -qxF "       Z:${unpacked//\//\\}\\nimbrel\\nimbrel.exe [-o <filename>] [-v1/-v2/-v3]" ||
    fail "the banner names the program as: $(unix_lines "$RUN_DIR/stdout.txt" | sed -n '/^Usage:/{n;p}' | od -c | head -n 3)"
echo "ok   the banner names the program in UTF-8: $(unix_lines "$RUN_DIR/stdout.txt" | sed -n '/^Usage:/{n;p}' | sed 's/^ *//')"

# --- UTF-16 objects files, as Notepad and PowerShell 5 write them, read as their text -------------
{ printf '\xFF\xFE'; printf '1\r\nCONE 0 0 0 300 200 0 1 0 0\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$E2E_TMP/utf16-le.txt"
{ printf '\xFE\xFF'; printf '1\r\nSPHERE 0 0 0 300 -5 0 1 0 0\r\n' | iconv -f UTF-8 -t UTF-16BE; } >"$E2E_TMP/utf16-be.txt"
use_windows
while IFS='|' read -r file message; do
    run_program "$(bare_workdir "$file")" -o "$E2E_TMP/$file.txt"
    unix_lines "$RUN_DIR/stderr.txt" | grep -v -e 'CreateDC failed' -e "bad '-display' parameter" >"$E2E_TMP/utf16.txt"
    expect_file "a $file objects file" "$E2E_TMP/utf16.txt" "$message"$'\n'
done <<'CASES'
utf16-le|Error: Constructor for this type not implemented
utf16-be|Error: Bad number in record 1 of object file: radius is "-5", negative
CASES
echo "ok   UTF-16 objects files of both byte orders are read as their text (the records' own faults are named)"

# --- nimbrel.com: the program's status and output in the console it was typed in ---------------
use_linux
run_program "$(make_workdir linux-fps)" --fps abc
linux_fps_error=$(cat "$RUN_DIR/stderr.txt")
NIMBREL=$E2E_TMP/nimbrel-com
run_program "$(bare_workdir com-fps)" --fps abc
[ "$EXIT_STATUS" -eq 1 ] || fail "nimbrel.com --fps abc ended with status $EXIT_STATUS, not 1"
com_fps_error=$(unix_lines "$RUN_DIR/stderr.txt" | grep -v -e 'CreateDC failed' -e "bad '-display' parameter")
[ "$com_fps_error" = "$linux_fps_error" ] ||
    fail "nimbrel.com --fps abc says \"$com_fps_error\", Linux \"$linux_fps_error\""
run_program "$(bare_workdir com-version)" --version
[ "$EXIT_STATUS" -eq 0 ] && [ "$(unix_lines "$RUN_DIR/stdout.txt")" = "$linux_version" ] ||
    fail "nimbrel.com --version ended with $EXIT_STATUS saying \"$(unix_lines "$RUN_DIR/stdout.txt")\""
echo "ok   nimbrel.com hands on nimbrel.exe's status (1) and its lines on standard output and error"

# Typed into an interactive cmd in a terminal (script gives wine's console a real one): "nimbrel"
# picks nimbrel.com, cmd waits for it, and the text outside ASCII comes out as it is.
console_dir="$unpacked/nimbrel"
{
    sleep 1
    printf 'nimbrel --fps abc\r'
    printf 'echo status %%ERRORLEVEL%%\r'
    printf 'nimbrel --version\r'
    printf 'echo after\r'
    printf 'nimbrel -o nowhere\\Ωmega.txt\r'
    printf 'echo done\r'
    printf 'exit\r'
} | (cd "$console_dir" && timeout 60 script -qfec "$WINE cmd" /dev/null) >"$E2E_TMP/console.raw" 2>&1
# The console draws with escape sequences and moves the cursor over blanks: both are taken out.
sed -e 's/\x1b\[[0-9;?]*[a-zA-Z]//g' -e 's/\x1b\][^\x07]*\x07//g' "$E2E_TMP/console.raw" | tr -d '\r ' |
    grep -v '^$' >"$E2E_TMP/console.txt"
grep -qx 'status1' "$E2E_TMP/console.txt" ||
    fail "in cmd, %ERRORLEVEL% after nimbrel --fps abc is not 1: $(grep status "$E2E_TMP/console.txt")"
version_line=$(grep -nx "Nimbrel$version" "$E2E_TMP/console.txt" | head -n 1 | cut -d: -f1)
after_line=$(grep -n '>echoafter$' "$E2E_TMP/console.txt" | head -n 1 | cut -d: -f1)
[ -n "$version_line" ] && [ -n "$after_line" ] && [ "$version_line" -lt "$after_line" ] ||
    fail "in cmd, the --version line did not come before the next prompt: $(cat "$E2E_TMP/console.txt")"
grep -qxF 'File:nowhere\Ωmega.txt' "$E2E_TMP/console.txt" ||
    fail "in cmd, the name outside ASCII is shown as $(grep 'File:' "$E2E_TMP/console.txt")"
echo "ok   typed into cmd, nimbrel waits: %ERRORLEVEL% is 1, --version prints before the prompt, Ωmega shows as it is"

# --- a double-click with a broken data file: the error comes in a message box --------------------
# Started as Explorer starts it (start, ShellExec_RunDLL): no console and no standard error.
for how in start shellexec; do
    clicked="$E2E_TMP/Jeux été Ωmega $how"
    mkdir -p "$clicked"
    cp -r "$unpacked/nimbrel" "$clicked/"
    if [ "$how" = start ]; then
        printf 'x\r\n' >"$clicked/nimbrel/Resources/objects.txt"
        (cd "$clicked/nimbrel" && $WINE start /unix "$clicked/nimbrel/nimbrel.exe" >/dev/null 2>&1)
    else
        { printf '\xFF\xFE'; printf 'x\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$clicked/nimbrel/Resources/objects.txt"
        # Explorer starts a program in its own folder, which holds the broken file.
        (cd "$clicked/nimbrel" && $WINE rundll32 shell32.dll,ShellExec_RunDLL \
            "$(printf 'Z:%s/nimbrel/nimbrel.exe' "$clicked" | tr '/' '\\')" >/dev/null 2>&1)
    fi
    $WINE "$MESSAGE_BOX" Nimbrel 30 2>/dev/null | tr -d '\r' >"$E2E_TMP/box.txt" || true
    expect_file "the message box after a start by $how" "$E2E_TMP/box.txt" 'Error: Bad record count in object file: "x" is not a whole number
'
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        pgrep -f "Jeux été Ωmega $how" >/dev/null || break
        sleep 0.1
    done
    ! pgrep -f "Jeux été Ωmega $how" >/dev/null || fail "the program started by $how did not end when its box was closed"
done
echo "ok   started with no console (start, ShellExec_RunDLL), a broken objects file's error shows in a message box; OK ends the program"

# --- F12 in a folder that takes no file: the frame goes to Pictures\Nimbrel ----------------------
# A read-only tmpfs refuses root as much as anyone; mounting it needs root.
readonly_dir=$E2E_TMP/read-only
if mount_read_only_folder "$readonly_dir"; then
    { printf '\xFF\xFE'; tr -d '\r' <"$NIMBREL_RESOURCES/objects.txt" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } \
        >"$E2E_TMP/objects-utf16.txt"
    use_windows
    save_frame_from "$readonly_dir" "$E2E_TMP/read-only-logs" -v1 -o "$E2E_TMP/objects-utf16.txt"
    logs=$RUN_DIR
    saved=$(unix_lines "$logs/stdout.txt" | sed -n 's/^Saved //p')
    [[ "$saved" =~ ^C:\\users\\[^\\]+\\Pictures\\Nimbrel\\nimbrel-[0-9]{4}\.png$ ]] ||
        fail "F12 in a read-only folder said \"$(cat "$logs/stdout.txt" "$logs/stderr.txt" | tr -d '\r' | grep -i 'save')\""
    saved_unix=$($WINE winepath -u "$saved" 2>/dev/null | tr -d '\r')
    [ "$(identify -format '%m %wx%h' "$saved_unix")" = "PNG 800x600" ] || fail "$saved ($saved_unix) is no 800x600 PNG"
    rm -f "$saved_unix"
    echo "ok   F12 in a read-only folder saved $saved, with the obstacles read from a UTF-16 file"
else
    echo "skip F12 in a read-only folder: no read-only tmpfs can be mounted here ($(cat "$E2E_TMP/mount.txt"))"
fi

[ "$E2E_FAILED" -eq 0 ] || fail "a picture did not show what it should"
