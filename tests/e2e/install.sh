#!/usr/bin/env bash
# The install: cmake --install into a fresh prefix puts the program, its data, a desktop entry and
# an icon in their places; the entry passes desktop-file-validate and names the installed
# program, which, started from a folder without data, finds its data, shows its window and
# quits with status 0 on q.
source "$(dirname "$0")/lib.sh"
: "${NIMBREL_BUILD:?NIMBREL_BUILD must name the build folder}"

prefix=$(cd "$E2E_TMP" && pwd -P)/prefix
data=$prefix/share/nimbrel/Resources
entry=$prefix/share/applications/nimbrel.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/nimbrel.svg

echo "== cmake --install $NIMBREL_BUILD --prefix $prefix"
cmake --install "$NIMBREL_BUILD" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
    fail "the install failed: $(cat "$E2E_TMP/install.log")"
(cd "$prefix" && find . -type f | sort) >"$E2E_TMP/installed.txt"
expect_file "the installed files" "$E2E_TMP/installed.txt" "./bin/nimbrel
./share/applications/nimbrel.desktop
./share/doc/nimbrel/LICENSES.txt
./share/icons/hicolor/16x16/apps/nimbrel.png
./share/icons/hicolor/32x32/apps/nimbrel.png
./share/icons/hicolor/48x48/apps/nimbrel.png
./share/icons/hicolor/64x64/apps/nimbrel.png
./share/icons/hicolor/scalable/apps/nimbrel.svg
./share/man/man6/nimbrel.6
./share/metainfo/io.github.nimbrel.Nimbrel.metainfo.xml
./share/nimbrel/Resources/objects.txt
./share/nimbrel/Resources/skybox-clouds.bmp
"
[ -x "$prefix/bin/nimbrel" ] || fail "the installed program is not executable"
for file in objects.txt skybox-clouds.bmp; do
    cmp -s "$NIMBREL_RESOURCES/$file" "$data/$file" || fail "the installed $file differs from the build's"
done
echo "ok   the data files are the build's"

# The licences: the program's own, then a notice for each library the program links, found from
# the program's own links, so that a library linked and not named fails.
licences=$prefix/share/doc/nimbrel/LICENSES.txt
own=$(dirname "$0")/../../LICENSE
cmp -s "$own" <(sed -n '/^MIT License$/,$p' "$licences" | head -n "$(wc -l <"$own")") ||
    fail "LICENSES.txt does not hold the program's licence"
declare -A notice=([libglut]=freeglut [libpng16]=libpng [libz]=zlib [libGLU]=GLU [libGLX]=libglvnd
                   [libOpenGL]=libglvnd [libEGL]=libglvnd [libX11]=libX11 [libstdc++]="The GCC 12 runtime" [libgcc_s]="The GCC 12 runtime"
                   [libm]="The GNU C library" [libc]="The GNU C library")
while read -r library; do
    name=${library%%.so*}
    # The sanitizers' runtimes are the test tree's own, never installed by a package.
    [ "${NIMBREL_SANITIZED:-0}" = 1 ] && [[ $name =~ ^lib(asan|ubsan)$ ]] && continue
    [ -n "${notice[$name]:-}" ] || fail "the program links $library, which LICENSES.txt names no notice for"
    grep -q "^${notice[$name]}" "$licences" || fail "LICENSES.txt holds no notice of ${notice[$name]} ($library)"
done < <(objdump -p "$prefix/bin/nimbrel" | sed -n 's/^ *NEEDED *//p')
grep -qx "GCC RUNTIME LIBRARY EXCEPTION" "$licences" || fail "LICENSES.txt lacks the GCC runtime library exception"
echo "ok   LICENSES.txt holds the program's licence and a notice for each library it links"

echo "== the desktop entry and the icon"
desktop-file-validate "$entry" >"$E2E_TMP/validate.txt" 2>&1 ||
    fail "desktop-file-validate refuses the entry: $(cat "$E2E_TMP/validate.txt")"
[ ! -s "$E2E_TMP/validate.txt" ] || fail "desktop-file-validate warns: $(cat "$E2E_TMP/validate.txt")"
echo "ok   desktop-file-validate accepts $entry without a word"
exec_line=$(grep '^Exec=' "$entry")
[ "$exec_line" = "Exec=\"$prefix/bin/nimbrel\" --gui-errors" ] || fail "the entry starts $exec_line"
icon_line=$(grep '^Icon=' "$entry")
[ "$icon_line" = "Icon=$icon" ] || fail "the entry shows $icon_line"
class_line=$(grep '^StartupWMClass=' "$entry")
[ "$class_line" = "StartupWMClass=Nimbrel" ] || fail "the entry matches windows by \"$class_line\""
echo "ok   the entry names the installed program with --gui-errors, the icon and the window class"
for side in 16 32 48 64; do
    png=$prefix/share/icons/hicolor/${side}x$side/apps/nimbrel.png
    read -r width height colours < <(identify -format '%w %h %k\n' "$png") || fail "ImageMagick cannot read $png"
    [ "$width" -eq "$side" ] && [ "$height" -eq "$side" ] && [ "$colours" -gt 4 ] ||
        fail "$png reads as $width by $height with $colours colours"
done
echo "ok   the PNG icons are pictures of 16, 32, 48 and 64 pixels a side"
# ImageMagick draws the icon: it must be a picture of its stated size with more than one colour.
size_and_colours=$(convert "$icon" -format '%w %h %k' info:) || fail "ImageMagick cannot read the icon"
read -r width height colours <<<"$size_and_colours"
[ "$width" -eq 64 ] && [ "$height" -eq 64 ] && [ "$colours" -gt 4 ] ||
    fail "the icon reads as $width by $height with $colours colours"
echo "ok   the icon is a 64 by 64 picture of $colours colours"

echo "== the installed program, started as the entry says from a folder without data"
# The entry's command: the quoted program, then its options.
command_line=${exec_line#Exec=}
NIMBREL=$(sed 's/^"\([^"]*\)".*/\1/' <<<"$command_line")
read -r -a entry_options <<<"${command_line#\"$NIMBREL\"}"
start_installed "${entry_options[@]}"
window_class=$(xprop -id "$WID" WM_CLASS | sed 's/^[^"]*"[^"]*", "\([^"]*\)"$/\1/')
[ "StartupWMClass=$window_class" = "$class_line" ] || fail "the window's class \"$window_class\" is not the entry's $class_line"
echo "ok   the window's class $window_class is the one the entry names"
quit_installed "$data" installed
