"""Reads the grid of the running program through AT-SPI, as a screen reader does, and prints
its column headers and cells, one row per line, cells separated by " | "."""
import sys
import time

import pyatspi


def find(node, role, depth=0):
    if node is None or depth > 12:
        return None
    if node.getRole() == role:
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), role, depth + 1)
        if found:
            return found
    return None


def program(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit(f"no application named {name} on the accessibility bus")


table = find(program(sys.argv[1]), pyatspi.ROLE_TABLE)
if table is None:
    sys.exit("the program shows no table")
grid = table.queryTable()
print(" | ".join(grid.getColumnHeader(c).name for c in range(grid.nColumns)))
for row in range(grid.nRows):
    print(" | ".join(grid.getAccessibleAt(row, c).name for c in range(grid.nColumns)))
