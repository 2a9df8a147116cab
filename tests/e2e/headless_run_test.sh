#!/usr/bin/env bash
# scripts/run.sh without a display takes a screenshot of the program on a virtual screen and
# closes it again, leaving no settings file where the user's own run of build/src/Tarvik reads
# one, and, run without XDG_RUNTIME_DIR as on a machine without a login session, nothing in
# its temporary folder. The scripts ($2) run from a copy of the project's tree whose set-up and
# build steps do nothing and whose build/src/Tarvik is a copy of the program ($1).
set -euo pipefail
program=$1
scripts=$2

source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"
show_on_failure run.sh "$work/run.log"

root=$work/root
mkdir -p "$root/build/src" "$work/run-tmp"
cp -r "$scripts" "$root/scripts"
printf '#!/bin/sh\nexit 0\n' | tee "$root/scripts/setup.sh" >"$root/scripts/build.sh"
cp "$program" "$root/build/src/Tarvik"

status=0
(cd "$work/home" && exec env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
    TMPDIR="$work/run-tmp" "$root/scripts/run.sh") >"$work/run.out" 2>"$work/run.log" || status=$?
[ "$status" -eq 0 ] || fail "run.sh ended with exit code $status"
shot=$(tail -n1 "$work/run.out")
[[ "$shot" == "$root/build/screenshots/"*.png ]] && [ -s "$shot" ] || fail "no screenshot: '$shot'"
left=$(find "$root" "$work/home" -name '*.ini')
[ -z "$left" ] || fail "the run left settings files behind: $left"
left=$(ls -A "$work/run-tmp")
[ -z "$left" ] || fail "the run left temporary files behind: $left"
echo "PASS"
