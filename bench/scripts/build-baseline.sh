#!/usr/bin/env bash
# Builds the benchmarks of an earlier commit in a folder of its own, to measure beside: clones the
# repository, checks the commit out, puts in today's frame probe (which reads --objects and counts
# one version) and builds it in DIR/build-bench. Prints that build folder, for BENCH_BASELINE.
# Usage: build-baseline.sh COMMIT DIR
set -euo pipefail
commit=${1:?usage: build-baseline.sh COMMIT DIR}
dir=${2:?usage: build-baseline.sh COMMIT DIR}
top=$(cd "$(dirname "$0")/../.." && pwd)
[ -d "$dir/.git" ] || git clone -q "$top" "$dir"
git -C "$dir" checkout -q "$commit"
cp "$top/bench/FrameProbe.cpp" "$dir/bench/FrameProbe.cpp"
cmake -S "$dir" -B "$dir/build-bench" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_BUILD_BENCH=ON \
    -DNIMBREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir/build-bench" -j "${JOBS:-4}" >/dev/null
echo "$dir/build-bench"
