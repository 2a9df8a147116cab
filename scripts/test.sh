#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test headless through CTest, as many at once as
# this process may use cores (CTEST_PARALLEL_LEVEL, when set, says how many instead). Each test
# brings its own display, buses and folders, so that none disturbs another.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build" --output-on-failure --timeout 300 \
    --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
