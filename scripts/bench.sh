#!/usr/bin/env bash
# Builds the benchmarks in a Release tree of their own and runs them; arguments go to the
# benchmark binary (e.g. --benchmark_filter=SortF).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh

build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DTARVIK_BUILD_BENCHMARKS=ON
cmake --build "$build" --target tarvik_bench -j8

"$build/bench/tarvik_bench" "$@"
