#!/usr/bin/env bash
# Runs every test under a virtual X display: the normal build, then the sanitizer build,
# then each fuzzer for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
screen="-screen 0 1920x1080x24"

echo "== tests (build)"
xvfb-run -a -s "$screen" ctest --test-dir build -j "$jobs" --output-on-failure

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
xvfb-run -a -s "$screen" ctest --test-dir build-asan -j "$jobs" --output-on-failure

if [ -x scripts/run-fuzzers.sh ]; then
    echo "== fuzzers"
    scripts/run-fuzzers.sh "${FUZZ_SECONDS:-30}"
fi
