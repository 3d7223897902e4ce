#!/usr/bin/env bash
# Saving frames on a full disk: the program runs in a folder on a 4 MiB tmpfs, where two frames
# of the 800 by 600 window (1,440,054 bytes each) fit and a third does not. Each press that
# cannot be saved says so once on standard error and leaves no file; the program goes on, and
# saves again as soon as there is room. Mounting needs root: without it the test is skipped
# (exit status 77) and says why.
source "$(dirname "$0")/lib.sh"

disk="$E2E_TMP/disk"
mkdir -p "$disk"
if ! mount -t tmpfs -o size=4m,mode=0755 nimbrel-full-disk "$disk" 2>"$E2E_TMP/mount.txt"; then
    echo "SKIP: cannot mount a small tmpfs here ($(cat "$E2E_TMP/mount.txt")), so no full disk can be made"
    exit 77
fi
# The program has ended (or is killed first) by the time the folder is unmounted.
trap 'status=$?; for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
      umount -l "$disk" 2>/dev/null || true; (exit "$status"); e2e_cleanup' EXIT

start_display
mkdir -p "$disk/Resources"
ln -s "$NIMBREL_RESOURCES/objects.txt" "$NIMBREL_RESOURCES/skybox-clouds.bmp" "$disk/Resources/"
start_program "$disk"
find_window
wait_title '^Tevrin - Nimbrel\(v3\) \(FPS: '

# Presses one F12 and waits until the program has answered it on either output.
press() {
    local before i
    before=$(cat "$disk/stdout.txt" "$disk/stderr.txt" | grep -c -e '^Saved ' -e 'save the frame' || true)
    send_keys F12
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        [ "$(cat "$disk/stdout.txt" "$disk/stderr.txt" | grep -c -e '^Saved ' -e 'save the frame' || true)" -gt "$before" ] &&
            return 0
        sleep 0.1
    done
    fail "no answer to F12"
}

# The start-up report of the sky image is on standard error before any press.
: >"$E2E_TMP/start.txt"
cp "$disk/stderr.txt" "$E2E_TMP/start.txt"
for ((k = 0; k < 6; ++k)); do
    press
done
full=$'Warning: Could not save the frame to nimbrel-0003.bmp: No space left on device\n'
expect_file "the failed presses on standard error" <(tail -n +$(($(wc -l <"$E2E_TMP/start.txt") + 1)) "$disk/stderr.txt") \
    "$full$full$full$full"
expect_file "the saved frames on standard output" <(grep '^Saved ' "$disk/stdout.txt") \
    $'Saved nimbrel-0001.bmp\nSaved nimbrel-0002.bmp\n'
expect_file "the files left" <(cd "$disk" && ls nimbrel-*.bmp) $'nimbrel-0001.bmp\nnimbrel-0002.bmp\n'
(cd "$disk" && identify -format '%f %m %wx%h\n' nimbrel-0001.bmp nimbrel-0002.bmp) >"$E2E_TMP/identify.txt" ||
    fail "ImageMagick cannot read the saved frames"
[ "$(awk '$2 ~ /^BMP/ && $3 == "800x600"' "$E2E_TMP/identify.txt" | wc -l)" -eq 2 ] ||
    fail "the saved frames are not whole: $(cat "$E2E_TMP/identify.txt")"
echo "ok   two whole frames saved, and four presses on the full disk left nothing"

# Room again: the next press takes the freed number.
rm "$disk/nimbrel-0001.bmp"
press
[ "$(tail -n 1 "$disk/stdout.txt")" = "Saved nimbrel-0001.bmp" ] || fail "no frame saved once there was room"
[ "$(stat -c %s "$disk/nimbrel-0001.bmp")" -eq $((54 + 600 * 2400)) ] || fail "the frame saved after the full disk is not whole"
echo "ok   the program went on and saved again once there was room"

send_keys q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after q"
