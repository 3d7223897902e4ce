#!/usr/bin/env bash
# Saved frames are never lost: two programs saving into one folder at the same time leave exactly
# as many valid PNG files as they announce with "Saved", each holding a frame of the program that
# announced it (told apart by the sizes of their windows). Each program gets 300 F12 presses,
# both at once.
source "$(dirname "$0")/lib.sh"

PRESSES=${PRESSES:-300}
start_display
dir=$(make_workdir shared)

# Starts one instance in the shared folder; its outputs go to out-N.txt and err-N.txt.
start_instance() {
    (cd "$dir" && exec timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" >"$dir/out-$1.txt" 2>"$dir/err-$1.txt") &
    E2E_PIDS+=("$!")
    PIDS[$1]=$!
}

# Waits for the one window not yet known and prints it.
new_window() {
    local i wid
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        for wid in $(xdotool search --name '^Tevrin - Nimbrel' 2>/dev/null || true); do
            [ "$wid" != "${WIDS[1]:-}" ] && { printf '%s' "$wid"; return 0; }
        done
        sleep 0.1
    done
    fail "no program window appeared"
}

# Small windows of different sizes: frames are quick to save, and each file shows its writer.
declare -A PIDS WIDS SIZES=([1]="64x48" [2]="48x64")
for n in 1 2; do
    start_instance "$n"
    WIDS[$n]=$(new_window)
    xdotool windowsize "${WIDS[$n]}" "${SIZES[$n]%x*}" "${SIZES[$n]#*x}"
done
for n in 1 2; do
    for ((i = 0; i < E2E_PATIENCE; ++i)); do
        [ "$(xdotool getwindowgeometry "${WIDS[$n]}" | sed -n 's/^ *Geometry: //p')" = "${SIZES[$n]}" ] && break
        sleep 0.1
    done
done

for n in 1 2; do
    xdotool key --window "${WIDS[$n]}" --repeat "$PRESSES" --delay 1 F12 2>/dev/null &
    senders[$n]=$!
done
for n in 1 2; do
    wait "${senders[$n]}" || true
done

# Every press is answered by a line on standard output or standard error.
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    answered=$(cat "$dir"/out-{1,2}.txt "$dir"/err-{1,2}.txt | grep -c -e '^Saved ' -e 'save the frame' || true)
    [ "$answered" -ge $((2 * PRESSES)) ] && break
    sleep 0.1
done
for n in 1 2; do
    if grep -i -e error -e warning "$dir/err-$n.txt"; then
        fail "instance $n reported a failure (above)"
    fi
done

saved=$(cat "$dir"/out-{1,2}.txt | grep -c '^Saved ' || true)
files=$(find "$dir" -maxdepth 1 -name 'nimbrel-*.png' | wc -l)
distinct=$(cat "$dir"/out-{1,2}.txt | sed -n 's/^Saved //p' | sort -u | wc -l)
[ "$saved" -eq $((2 * PRESSES)) ] || fail "$saved \"Saved\" lines for $((2 * PRESSES)) presses"
[ "$files" -eq "$saved" ] || fail "$files files for $saved \"Saved\" lines"
[ "$distinct" -eq "$saved" ] || fail "only $distinct distinct names in $saved \"Saved\" lines"
echo "ok   $saved presses, $saved \"Saved\" lines, $files files, every name announced once"

# ImageMagick reads every file as a whole BMP of its writer's window size.
for n in 1 2; do
    sed -n 's/^Saved //p' "$dir/out-$n.txt" | (cd "$dir" && xargs identify -format '%f %m %wx%h\n') \
        >"$dir/identify-$n.txt" 2>"$dir/identify-errors-$n.txt" || true
    [ ! -s "$dir/identify-errors-$n.txt" ] || { cat "$dir/identify-errors-$n.txt" >&2; fail "unreadable files of instance $n"; }
    wrong=$(awk -v size="${SIZES[$n]}" '$2 != "PNG" || $3 != size' "$dir/identify-$n.txt")
    [ -z "$wrong" ] || fail "files of instance $n that do not hold its frame: $(head -n 3 <<<"$wrong")"
    [ "$(wc -l <"$dir/identify-$n.txt")" -eq "$(grep -c '^Saved ' "$dir/out-$n.txt")" ] ||
        fail "ImageMagick read fewer files than instance $n saved"
done
echo "ok   every file is a PNG that ImageMagick reads, of the size of the window that saved it"

for n in 1 2; do
    xdotool key --window "${WIDS[$n]}" q 2>/dev/null || true
    NIMBREL_PID=${PIDS[$n]}
    wait_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "instance $n: exit status $EXIT_STATUS after q"
done
echo "ok   both programs ended with q"
