#!/usr/bin/env bash
# The window title shows the version and the frame rate; the keys 1, 2 and 3 switch the version,
# which the title shows from the next frame on.
source "$(dirname "$0")/lib.sh"

rate='[0-9]+\.[0-9]{6}'
start_display
start_program "$(make_workdir run)"
find_window
wait_title "^Tevrin - Nimbrel\\(v3\\) \\(FPS: $rate\\)\$"

for version in 1 2 3 2 1; do
    send_keys "$version"
    wait_title "^Tevrin - Nimbrel\\(v$version\\) \\(FPS: $rate\\)\$"
done

quit_with_q
