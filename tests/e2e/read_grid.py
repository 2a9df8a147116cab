"""Reads the grid of the running program through AT-SPI, as a screen reader does, and prints
its column headers and cells, one row per line, cells separated by " | "."""
import sys

import pyatspi

from atspi_tree import find, program

table = find(program(sys.argv[1]), pyatspi.ROLE_TABLE)
if table is None:
    sys.exit("the program shows no table")
grid = table.queryTable()
print(" | ".join(grid.getColumnHeader(c).name for c in range(grid.nColumns)))
for row in range(grid.nRows):
    print(" | ".join(grid.getAccessibleAt(row, c).name for c in range(grid.nColumns)))
