#!/usr/bin/env bash
# F12 where the working folder takes no file (a read-only file system, which refuses root too):
# the frame goes to the Nimbrel folder of the user's pictures folder, which XDG_PICTURES_DIR in
# user-dirs.dirs names (in $XDG_CONFIG_HOME, else ~/.config), else ~/Pictures; the folders are made,
# and standard output names the whole path. Where the pictures folder takes no file either, the
# warning names the working folder's failure. Mounting needs root: without it the test skips (77).
source "$(dirname "$0")/lib.sh"

readonly_dir=$E2E_TMP/read-only
if ! mount_read_only_folder "$readonly_dir"; then
    echo "SKIP: cannot mount a read-only tmpfs here ($(cat "$E2E_TMP/mount.txt"))"
    exit 77
fi

start_display

# press_f12_in HOME CONFIG_HOME: saves one frame with F12 from the read-only folder with that home
# (and XDG_CONFIG_HOME, unless empty); the lines the program wrote are copied to $E2E_TMP/out.txt
# and err.txt.
press_f12_in() {
    export HOME=$1
    if [ -n "$2" ]; then export XDG_CONFIG_HOME=$2; else unset XDG_CONFIG_HOME; fi
    save_frame_from "$readonly_dir" "$E2E_TMP/logs-$RANDOM" -v1
    cp "$RUN_DIR/stdout.txt" "$E2E_TMP/out.txt"
    cp "$RUN_DIR/stderr.txt" "$E2E_TMP/err.txt"
}

# Each case: a name, the home, XDG_CONFIG_HOME ("-" for none), the user-dirs.dirs line written
# into the configuration folder ("-" for no file), and the folder the frame must land in.
home=$E2E_TMP/home
while read -r name case_home config line expected; do
    [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
    case_home=${case_home//@TMP@/$E2E_TMP}
    config=${config//@TMP@/$E2E_TMP}
    line=${line//@TMP@/$E2E_TMP}
    expected=${expected//@TMP@/$E2E_TMP}
    expected=${expected//@SP@/ }
    [ "$config" = - ] && config=
    mkdir -p "$case_home"
    if [ "$line" != - ]; then
        mkdir -p "${config:-$case_home/.config}"
        printf '# written by xdg-user-dirs-update\n%s\n' "${line//@SP@/ }" >"${config:-$case_home/.config}/user-dirs.dirs"
    fi
    press_f12_in "$case_home" "$config"
    saved=$(sed -n 's/^Saved //p' "$E2E_TMP/out.txt")
    [ "$saved" = "$expected/nimbrel-0001.png" ] ||
        fail "$name: F12 said \"$(cat "$E2E_TMP/out.txt" "$E2E_TMP/err.txt" | grep 'Saved\|save')\", not Saved $expected/nimbrel-0001.png"
    [ "$(identify -format '%m %wx%h' "$saved")" = "PNG 800x600" ] || fail "$name: $saved is no 800x600 PNG"
    echo "ok   $name: F12 in a read-only folder saved $saved"
done <<'TABLE'
# name        home              config home     user-dirs.dirs line                      folder of the frame
xdg-dirs      @TMP@/home-xdg    -               XDG_PICTURES_DIR="$HOME/Bilder@SP@Ω"      @TMP@/home-xdg/Bilder@SP@Ω/Nimbrel
config-home   @TMP@/home-cfg    @TMP@/cfg       XDG_PICTURES_DIR="@TMP@/elsewhere"       @TMP@/elsewhere/Nimbrel
no-dirs-file  @TMP@/home-plain  -               -                                        @TMP@/home-plain/Pictures/Nimbrel
TABLE

# A second frame takes the next number in the same folder.
press_f12_in "$E2E_TMP/home-plain" ""
[ "$(sed -n 's/^Saved //p' "$E2E_TMP/out.txt")" = "$E2E_TMP/home-plain/Pictures/Nimbrel/nimbrel-0002.png" ] ||
    fail "a second F12 said \"$(cat "$E2E_TMP/out.txt")\""
echo "ok   a second frame goes to nimbrel-0002.png beside the first"

# A home on the read-only disc too: nothing is saved and the warning says why.
press_f12_in "$readonly_dir" ""
grep -qx 'Warning: Could not save the frame to nimbrel-0001.png: Read-only file system' "$E2E_TMP/err.txt" ||
    fail "with a read-only home F12 said: $(cat "$E2E_TMP/out.txt" "$E2E_TMP/err.txt" | grep -i 'save')"
! grep -q '^Saved' "$E2E_TMP/out.txt" || fail "with a read-only home F12 said it saved"
echo "ok   with nowhere to write, F12 says \"Could not save the frame to nimbrel-0001.png: Read-only file system\""
