#!/usr/bin/env bash
# Configures build/ and builds the given targets (everything when none is given).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DTARVIK_WITH_QT=ON -DTARVIK_BUILD_BENCHMARKS=ON >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$root/build" --parallel "$(nproc)" "${targets[@]}"
