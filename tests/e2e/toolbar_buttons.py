"""Prints where the running program's window shows each toolbar button on the screen, as AT-SPI
gives it: one line per button, left to right, "x y width height", "down" or "up" (whether a
reader finds it pressed in, checked), and then its name.

Usage: toolbar_buttons.py APPLICATION TITLE"""
import sys

import pyatspi

from atspi_tree import children, find, program, wait_for, window

frame = window(program(sys.argv[1]), sys.argv[2])
first = wait_for(lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, "Exit application"),
                 "the toolbar's first button")
for button in children(first.parent):
    box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    state = "down" if button.getState().contains(pyatspi.STATE_CHECKED) else "up"
    print(box.x, box.y, box.width, box.height, state, button.name)
