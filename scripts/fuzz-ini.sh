#!/usr/bin/env bash
# Fuzzes the profile-file reader and writer for longer than the tests do.
# Usage: scripts/fuzz-ini.sh [SECONDS] [libFuzzer options...]   (default 600 seconds)
# New inputs collect in build/tests/unit/ini-fuzz-corpus; a finding is saved in build/ as
# crash-*, and the run stops there with a non-zero status.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
shift || true
"$root/scripts/setup.sh"
"$root/scripts/build.sh" ini_fuzzer
corpus="$root/build/tests/unit/ini-fuzz-corpus"
mkdir -p "$corpus"
cd "$root/build"
exec "$root/build/tests/unit/ini_fuzzer" -max_total_time="$seconds" -max_len=16384 \
    -timeout=10 -print_final_stats=1 "$@" "$corpus" \
    "$root/tests/unit/ini/read" "$root/tests/unit/ini/write"
