# Shell helpers over the grid's cells on the screen. Source it after e2e.sh. It gives:
# - read_cells FILE, which writes where each data row's cells are (grid_cells.py) to FILE;
# - cell_image CELLS SHOT NAME COL OUT [WIDTH], which crops cell COL (0 name, 1 value) of the
#   row named NAME, as CELLS (from read_cells) places it, out of screenshot SHOT into OUT; with
#   WIDTH, only that many pixels of it from its left edge (the value cell runs on past the
#   grid's edge, under the window's border).

read_cells() {
    /usr/bin/python3 "$here/grid_cells.py" Tarvik >"$1"
}

cell_image() {
    local geometry
    geometry=$(awk -v name="$3" -v col="$4" -v most="${6:-0}" '$1 == name {
        i = 2 + 4 * col; width = $(i + 2)
        if (most > 0 && width > most) width = most
        print width "x" $(i + 3) "+" $i "+" $(i + 1) }' "$1")
    [ -n "$geometry" ] || fail "no row named $3"
    convert "$2" -crop "$geometry" +repage "$5"
}
