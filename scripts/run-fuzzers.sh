#!/usr/bin/env bash
# Builds the fuzzers (clang with libFuzzer, in build-fuzz) and runs all of them at once, each for
# the given number of seconds, on a temporary copy of its seed corpus, so the repository's
# corpus stays as committed. Exits non-zero when any fuzzer finds a crash, a leak, a hang or
# undefined behaviour; the offending inputs are then printed (base64) and kept in a temp folder.
#   scripts/run-fuzzers.sh [seconds]      (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${FUZZ_BUILD:-build-fuzz}
targets=(args bmp ppm objects session)

echo "-- building the fuzzers in $build"
mkdir -p "$build"
if ! cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    exit 1
fi
rm -f "$build/configure.log"
if ! cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1; then
    cat "$build/build.log" >&2
    exit 1
fi
rm -f "$build/build.log"

work=$(mktemp -d "${TMPDIR:-/tmp}/nimbrel-fuzz.XXXXXX")
declare -A pid
for t in "${targets[@]}"; do
    mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
    cp -R "fuzz/corpus/$t/." "$work/$t/corpus/"
    "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="fuzz/dict/$t.dict" -artifact_prefix="$work/$t/artifacts/" -print_final_stats=1 \
        "$work/$t/corpus" >"$work/$t/log" 2>&1 &
    pid[$t]=$!
done
echo "-- running ${targets[*]} for ${seconds} s each, in parallel"

failed=()
for t in "${targets[@]}"; do
    status=0
    wait "${pid[$t]}" || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log" | tail -n 1)
    if [ "$status" -eq 0 ]; then
        echo "fuzz_$t: ok, ${runs:-?} runs"
    else
        echo "fuzz_$t: FAILED (status $status) after ${runs:-?} runs"
        failed+=("$t")
    fi
done

if [ "${#failed[@]}" -eq 0 ]; then
    rm -rf "$work"
    exit 0
fi
for t in "${failed[@]}"; do
    echo "== fuzz_$t log (last 80 lines)"
    tail -n 80 "$work/$t/log"
    for a in "$work/$t/artifacts"/*; do
        [ -f "$a" ] || continue
        echo "== fuzz_$t input $a ($(stat -c %s "$a") bytes), base64:"
        head -c 65536 "$a" | base64
    done
done
echo "The failing inputs and logs are kept in $work" >&2
exit 1
