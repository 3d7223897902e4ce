#!/usr/bin/env bash
# Runs a command on a private X server of its own and returns the command's exit status; the
# server ends with it.
#   with-display.sh SCREEN(WxHxD) COMMAND [ARGUMENTS...]
set -uo pipefail
screen=$1
shift

source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-display.XXXXXX")
DISPLAY_PID=""
finish() {
    [ -z "$DISPLAY_PID" ] || end_own_processes "$DISPLAY_PID"
    rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

# Long enough for the longest caller (the whole test suite of one build tree).
start_private_display "$dir" "$screen" "${DISPLAY_LIFETIME:-5400}" 300 || exit 1
"$@"
exit $?
