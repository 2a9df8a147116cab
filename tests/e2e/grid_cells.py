"""Prints where the grid of the running program shows each data row on the screen, as AT-SPI
gives it: one line per row, the text of its first cell, then "x y width height" of each cell."""
import sys

import pyatspi

from atspi_tree import find, program

table = find(program(sys.argv[1]), pyatspi.ROLE_TABLE)
if table is None:
    sys.exit("the program shows no table")
grid = table.queryTable()
for row in range(grid.nRows):
    cells = [grid.getAccessibleAt(row, c) for c in range(grid.nColumns)]
    boxes = [cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for cell in cells]
    print(cells[0].name, *(f"{b.x} {b.y} {b.width} {b.height}" for b in boxes))
