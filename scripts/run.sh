#!/usr/bin/env bash
# Starts Nimbrel from the build folder, which holds Resources/ (objects file and sky image).
set -euo pipefail
build=${1:-build}
shift || true
if [ -z "${DISPLAY:-}" ]; then
    echo "No display found (DISPLAY is not set); to run without a screen use: xvfb-run -a -s '-screen 0 1280x1024x24' make run" >&2
    exit 1
fi
cd "$build"
exec ./nimbrel "$@"
