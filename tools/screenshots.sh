#!/usr/bin/env bash
# Takes the pictures of the three versions for the documentation: the program runs on a private
# virtual screen, each version from its start-up view once the balloon has come to rest, saved
# with F12 and stored as docs/screenshots/v1.png, v2.png and v3.png.
#
# Usage: tools/screenshots.sh [BUILD-FOLDER]    (default: build; it must hold nimbrel, its
#        Resources/ and the test helper e2e_probe, as `make build` leaves them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

export NIMBREL NIMBREL_RESOURCES="$build/Resources" E2E_PROBE="$build/tests/e2e/e2e_probe"
NIMBREL=$(find "$build" -maxdepth 2 -name nimbrel -type f -perm -u+x | head -n 1)
[ -n "$NIMBREL" ] || { echo "No nimbrel program in $build" >&2; exit 1; }
[ -x "$E2E_PROBE" ] || { echo "No e2e_probe in $build/tests/e2e (build with the tests on)" >&2; exit 1; }
source "$root/tests/e2e/lib.sh"

out="$root/docs/screenshots"
mkdir -p "$out"
start_display
for version in 1 2 3; do
    start_program "$(make_workdir "v$version")" "-v$version"
    find_window
    screenshot_when_still "$E2E_TMP/v$version.bmp" 20 45
    send_keys q
    wait_exit
    convert "$E2E_TMP/v$version.bmp" -strip "PNG24:$out/v$version.png"
    echo "Wrote $out/v$version.png"
done
