#!/usr/bin/env bash
# Starts Nimbrel in the folder given (make run passes the folder make was called in), so that the
# frames F12 saves land there and not in the build folder, which make clean deletes. The program
# finds its data beside itself, in the build folder's Resources/.
# Usage: scripts/run.sh [BUILD-FOLDER [WORKING-FOLDER [OPTIONS...]]]  (defaults: build, the
#        current folder)
set -euo pipefail
build=${1:-build}
folder=${2:-.}
shift $(($# < 2 ? $# : 2))
if [ -z "${DISPLAY:-}" ]; then
    echo "No display found (DISPLAY is not set); to run without a screen use: xvfb-run -a -s '-screen 0 1280x1024x24' make run" >&2
    exit 1
fi
program=$(cd "$build" && pwd)/nimbrel
cd "$folder"
echo "Frames saved with F12 go to $(pwd)"
exec "$program" "$@"
