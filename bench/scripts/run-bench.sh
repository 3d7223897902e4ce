#!/usr/bin/env bash
# `make bench`: builds the benchmarks and probes in build-bench (RelWithDebInfo, as `make build`),
# runs the CPU benchmarks, then the measurements of the running program under Xvfb, and prints
# one Markdown table. Raw results and logs are kept in build-bench/bench-results/. With
# BENCH_BASELINE set to another build folder (configured with -DNIMBREL_BUILD_BENCH=ON, for instance
# by bench/scripts/build-baseline.sh), each frame cost and each scene of many obstacles is measured
# beside that build's in the same run.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BENCH_BUILD:-build-bench}
out="$build/bench-results"
jobs=$(nproc)

echo "Building the benchmarks in $build ..." >&2
mkdir -p "$out"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_BUILD_BENCH=ON -DNIMBREL_BUILD_TESTS=OFF \
    >"$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" >"$out/build.log" 2>&1 || { tail -50 "$out/build.log" >&2; exit 1; }
rm -f "$out"/cpu* "$out"/gl* "$out"/frame* "$out"/nimbrel-stderr.log "$out"/*.md "$out"/*.txt

echo "Running the CPU benchmarks (about a minute) ..." >&2
"$build/bench/nimbrel_bench" "$@" >"$out/cpu-rows.md" 2>"$out/cpu.log" ||
    { tail -20 "$out/cpu.log" >&2; exit 1; }

echo "Measuring the program under Xvfb (about a minute and a half) ..." >&2
bash tests/support/with-display.sh 1920x1080x24 bash bench/scripts/gl-bench.sh "$build" "$out" \
    >"$out/gl-rows.md" 2>"$out/gl.log" || { tail -20 "$out/gl.log" >&2; exit 1; }

echo "Timing the frame probe's deterministic run beside ${BENCH_BASELINE:-itself} (about five minutes) ..." >&2
bash tests/support/with-display.sh 1920x1080x24 bash bench/scripts/frame-cost-rows.sh "$build" ${BENCH_BASELINE:+"$BENCH_BASELINE"} \
    >"$out/frame-rows.md" 2>"$out/frame.log" || { tail -20 "$out/frame.log" >&2; exit 1; }

echo "Drawing scenes of 10 to 10,000 obstacles beside ${BENCH_BASELINE:-itself} (about five minutes) ..." >&2
bash tests/support/with-display.sh 1920x1080x24 bash bench/scripts/obstacle-rows.sh "$build" ${BENCH_BASELINE:+"$BENCH_BASELINE"} \
    >"$out/obstacle-rows.md" 2>"$out/obstacle.log" || { tail -20 "$out/obstacle.log" >&2; exit 1; }

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
{
    echo "Machine: $(nproc) CPUs, ${cpu:-unknown CPU}; $(paste -sd ';' "$out/renderer.txt" | sed 's/;/; /g')"
    echo "Ratios are times, ours over the peer or limit: below 1.00 we are faster."
    echo
    echo "| Measurement | Ours | Peer or limit | Ratio | Aim | Met |"
    echo "|---|---|---|---|---|---|"
    cat "$out/cpu-rows.md" "$out/gl-rows.md" "$out/frame-rows.md" "$out/obstacle-rows.md"
} | tee "$out/table.md"
