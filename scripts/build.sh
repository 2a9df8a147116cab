#!/usr/bin/env bash
# Configures build/ and builds the given targets (everything when none is given). With
# --program first, the tests and the benchmarks are left out of the configuration, so that only
# what `setup.sh program` installs is needed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
with_tests=ON
if [ "${1:-}" = "--program" ]; then
    with_tests=OFF
    shift
fi
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING="$with_tests" -DTARVIK_WITH_QT=ON -DTARVIK_BUILD_BENCHMARKS="$with_tests" \
    >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$root/build" --parallel "$(nproc)" "${targets[@]}"
