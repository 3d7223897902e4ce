#!/usr/bin/env bash
# make run starts the program in the folder make was called in, not in the build folder: the
# Makefile hands scripts/run.sh make's folder, and run.sh starts the build's program there, so
# that F12 saves there and the data still comes from beside the program.
# Usage: make_run.sh SOURCE-FOLDER
source "$(dirname "$0")/lib.sh"
: "${NIMBREL_BUILD:?NIMBREL_BUILD must name the build folder}"
source_dir=${1:?make_run.sh needs the source folder}

# What make run would do, called in the source folder and with -C from elsewhere (nothing runs).
for way in here elsewhere; do
    if [ "$way" = here ]; then
        recipe=$(cd "$source_dir" && make -n run BUILD="$NIMBREL_BUILD" | grep 'scripts/run.sh' || true)
    else
        recipe=$(cd "$E2E_TMP" && make -n -C "$source_dir" run BUILD="$NIMBREL_BUILD" | grep 'scripts/run.sh' || true)
    fi
    [ "$recipe" = "bash scripts/run.sh $NIMBREL_BUILD $(cd "$source_dir" && pwd)" ] ||
        fail "make run ($way) would run: ${recipe:-no run.sh at all}"
done
echo "ok   make run hands run.sh the build and the folder make works in"

start_display
# A folder of the user's own, without any Resources/: the data comes from the build.
user=$E2E_TMP/user-folder
mkdir -p "$user"
RUN_DIR=$user
(cd / && exec timeout -k 5 "$E2E_LIFETIME" bash "$source_dir/scripts/run.sh" "$NIMBREL_BUILD" "$user" -v2 \
    >"$user/stdout.txt" 2>"$user/stderr.txt") &
NIMBREL_PID=$!
E2E_PIDS+=("$NIMBREL_PID")
find_window
wait_title '^Tevrin - Nimbrel\(v2\) \(FPS: '
[ "$(readlink "/proc/$(program_pid)/cwd")" = "$(cd "$user" && pwd -P)" ] ||
    fail "the program runs in $(readlink "/proc/$(program_pid)/cwd"), not in $user"
echo "ok   the program runs in the folder given, with the options after it"

send_keys F12
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    grep -q '^Saved ' "$user/stdout.txt" && break
    sleep 0.1
done
grep -qx 'Saved nimbrel-0001.png' "$user/stdout.txt" || fail "no frame saved: $(cat "$user/stdout.txt")"
[ "$(identify -format '%m %wx%h' "$user/nimbrel-0001.png")" = "PNG 800x600" ] || fail "the saved frame is not there"
[ ! -e "$NIMBREL_BUILD/nimbrel-0001.png" ] || fail "a frame was saved into the build folder"
grep -qx "Frames saved with F12 go to $user" "$user/stdout.txt" || fail "run.sh does not say where frames go"
echo "ok   F12 saved into the folder given, and run.sh said so"

quit_with_q
