#!/usr/bin/env bash
# Saving frames on a full disk: the program runs in a folder on a 4 MiB tmpfs. One frame is saved;
# then the disk is filled up to the last few kilobytes, less than any frame needs. Each press that
# cannot be saved says so once on standard error and leaves no file; the program goes on, and
# saves again, whole, as soon as there is room. The program's outputs go to a folder off the small
# disk, so that they never compete for its room. Mounting needs root: without it the test is
# skipped (exit status 77) and says why.
source "$(dirname "$0")/lib.sh"

disk="$E2E_TMP/disk"
mount_small_disk "$disk" 4m

start_display
mkdir -p "$disk/Resources"
ln -s "$NIMBREL_RESOURCES/objects.txt" "$NIMBREL_RESOURCES/skybox-clouds.bmp" "$disk/Resources/"
out="$E2E_TMP/outputs"
mkdir -p "$out"
# Version 1, whose camera stands still, so that paused the picture does not change by itself.
(cd "$disk" && exec timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" -v1 >"$out/stdout.txt" 2>"$out/stderr.txt") &
NIMBREL_PID=$!
E2E_PIDS+=("$NIMBREL_PID")
RUN_DIR=$out
find_window
wait_title '^Tevrin - Nimbrel\(v1\) \(FPS: '

# Presses one F12 and waits until the program has answered it on either output.
press() {
    local before i
    before=$(cat "$out/stdout.txt" "$out/stderr.txt" | grep -c -e '^Saved ' -e 'save the frame' || true)
    send_keys F12
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        [ "$(cat "$out/stdout.txt" "$out/stderr.txt" | grep -c -e '^Saved ' -e 'save the frame' || true)" -gt "$before" ] &&
            return 0
        sleep 0.1
    done
    fail "no answer to F12"
}

press
[ "$(tail -n 1 "$out/stdout.txt")" = "Saved nimbrel-0001.png" ] || fail "the first frame was not saved"
frame_size=$(stat -c %s "$disk/nimbrel-0001.png")

# Fill the disk, then give back 8 kB: far less than the frame of $frame_size bytes just saved.
dd if=/dev/zero of="$disk/filler" bs=64k 2>/dev/null || true
truncate -s -8K "$disk/filler"
free=$(($(stat -f -c '%a * %S' "$disk")))
[ "$free" -lt "$frame_size" ] || fail "$free bytes are still free, enough for a frame of $frame_size"

# The start-up report of the sky image is on standard error before any press.
errors_before=$(wc -l <"$out/stderr.txt")
send_keys space
for ((k = 0; k < 4; ++k)); do
    press
done
full=$'Warning: Could not save the frame to nimbrel-0002.png: No space left on device\n'
expect_file "the failed presses on standard error" <(tail -n +$((errors_before + 1)) "$out/stderr.txt") \
    "$full$full$full$full"
expect_file "the saved frames on standard output" <(grep '^Saved ' "$out/stdout.txt") $'Saved nimbrel-0001.png\n'
expect_file "the files left" <(cd "$disk" && ls nimbrel-*) $'nimbrel-0001.png\n'
echo "ok   with $free bytes free, four presses on the full disk said why and left nothing"
# The window says so too, for two seconds, just above the pause line; the paused scene stays.
grab_window "$E2E_TMP/failed.bmp"
sleep 2.5
grab_window "$E2E_TMP/failed-later.bmp"
expect_changed "the window shows why the frame was not saved" "$E2E_TMP/failed.bmp" "$E2E_TMP/failed-later.bmp" \
    700x30+10+525 3000
expect_alike "nothing else changed" "$E2E_TMP/failed.bmp" "$E2E_TMP/failed-later.bmp" 800x520+0+0 0
send_keys space

# Room again: the next press saves the next number, whole.
rm "$disk/filler"
press
[ "$(tail -n 1 "$out/stdout.txt")" = "Saved nimbrel-0002.png" ] || fail "no frame saved once there was room"
[ "$(identify -format '%m %wx%h' "$disk/nimbrel-0002.png")" = "PNG 800x600" ] ||
    fail "the frame saved after the full disk is not whole"
convert "$disk/nimbrel-0002.png" rgb:- | cmp -s - <(head -c $((800 * 600 * 3)) /dev/zero) &&
    fail "the frame saved after the full disk is black"
echo "ok   the program went on and saved a whole frame once there was room"

quit_with_q
