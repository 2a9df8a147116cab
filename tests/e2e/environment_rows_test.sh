#!/usr/bin/env bash
# The grid's rows over AT-SPI for an environment that exec hands over as it is. Names that
# compare equal can differ in byte length (the Kelvin sign and "K", a precomposed letter and its
# decomposed form, a ligature and its letters): each row shows, whole, the value of the first
# line in list order whose name is equal, cut after that line's own "=". Empty strings among
# the environment strings hold no variable and hide none of those after them.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/e2e.sh"

copy_program "$program" "$work/app"
start_x
start_accessibility

kelvin=$'\xe2\x84\xaa' precomposed=$'\xc3\xa1' decomposed=$'a\xcc\x81' ligature=$'\xef\xac\x81'
# The equal names, each pair in the block with the line that sorts last first.
equal_names=("$kelvin=7" "K=12" "$decomposed=9" "$precomposed=345" "fi=8" "$ligature=123456")
after_empty=(TARVIK_AFTER_EMPTY=1 "" "" TARVIK_AFTER_TWO_EMPTY=2 "")
# What the bus and the display need stands before the first empty string.
program_env
launch_window /usr/bin/python3 "$here/exec_environment.py" "$work/app/Tarvik" \
    "${PROGRAM_ENV[@]}" "${equal_names[@]}" "" "${after_empty[@]}"

# The rows of the variables whose names match no other name: each shows its own value.
plain_rows=()
for string in "${PROGRAM_ENV[@]}" "${after_empty[@]}"; do
    [ -z "$string" ] || plain_rows+=("${string%%=*} | ${string#*=}")
done

show_on_failure grid "$work/grid.txt"
# Reads the grid into $work/grid.txt and fails unless it has the header and exactly the rows
# "$@", in any order, and no replacement character.
expect_rows() {
    local row missing=()
    /usr/bin/python3 "$here/read_grid.py" Tarvik >"$work/grid.txt"
    for row in "Name | Value" "$@"; do
        grep -qFx -- "$row" "$work/grid.txt" || missing+=("'$row'")
    done
    [ ${#missing[@]} -eq 0 ] || fail "no row ${missing[*]}"
    ! grep -qF $'\xef\xbf\xbd' "$work/grid.txt" || fail "a row shows U+FFFD"
    [ "$(wc -l <"$work/grid.txt")" -eq $(($# + 1)) ] ||
        fail "$(($(wc -l <"$work/grid.txt") - 1)) rows instead of $#"
}

# Sorted, "K=12" comes before "<KELVIN>=7", and so on: the line whose name is the shorter
# gives its value to the longer name in the first two pairs, the longer to the shorter in the
# third.
current_case="sorted order"
expect_rows "${plain_rows[@]}" "K | 12" "$kelvin | 12" "$precomposed | 345" \
    "$decomposed | 345" "fi | 123456" "$ligature | 123456"

# In block order the first line of each pair gives its value to both rows.
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s
sleep 0.5
current_case="block order"
expect_rows "${plain_rows[@]}" "$kelvin | 7" "K | 7" "$decomposed | 9" "$precomposed | 9" \
    "fi | 8" "$ligature | 8"
echo "PASS"
