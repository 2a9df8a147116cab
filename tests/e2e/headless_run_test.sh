#!/usr/bin/env bash
# scripts/run.sh without a display takes a screenshot of the program on a virtual screen and
# closes it again, leaving no settings file where the user's own run of build/src/Tarvik reads
# one. The scripts ($2) run from a copy of the project's tree whose set-up and build steps do
# nothing and whose build/src/Tarvik is a copy of the program ($1).
set -euo pipefail
program=$1
scripts=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/run.log" ] && sed 's/^/run.sh: /' "$work/run.log" >&2
    exit 1
}

root=$work/root
mkdir -p "$root/build/src" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp -r "$scripts" "$root/scripts"
printf '#!/bin/sh\nexit 0\n' | tee "$root/scripts/setup.sh" >"$root/scripts/build.sh"
cp "$program" "$root/build/src/Tarvik"

status=0
(cd "$work/home" && exec env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$work/runtime" "$root/scripts/run.sh") >"$work/run.out" 2>"$work/run.log" || status=$?
[ "$status" -eq 0 ] || fail "run.sh ended with exit code $status"
shot=$(tail -n1 "$work/run.out")
[[ "$shot" == "$root/build/screenshots/"*.png ]] && [ -s "$shot" ] || fail "no screenshot: '$shot'"
left=$(find "$root" "$work/home" -name '*.ini')
[ -z "$left" ] || fail "the run left settings files behind: $left"
echo "PASS"
