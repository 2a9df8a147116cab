"""Prints, through AT-SPI, the names of the running program's grid columns and of its menu
bar's menus, each line ordered by where they stand on the screen from left to right: "Name
Value" and "File Edit Options Help" for a window laid out left to right. A column stands where
its first cell does (Qt reports its header cells' places unmirrored).

Usage: screen_order.py APPLICATION TITLE"""
import sys

import pyatspi

from atspi_tree import children, find, program, wait_for, window


def left(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x


def by_place(named):
    """The names of (name, node) pairs, ordered by their nodes' places."""
    return " ".join(name for name, node in sorted(named, key=lambda pair: left(pair[1])))


frame = window(program(sys.argv[1]), sys.argv[2])
table = wait_for(lambda: find(frame, pyatspi.ROLE_TABLE), "the grid")
grid = table.queryTable()
print(by_place((grid.getColumnHeader(c).name, grid.getAccessibleAt(0, c))
               for c in range(grid.nColumns)))
menu_bar = wait_for(lambda: find(frame, pyatspi.ROLE_MENU_BAR), "the menu bar")
print(by_place((menu.name, menu) for menu in children(menu_bar)))
