"""Prints the size of the running program's window as AT-SPI reports it, "WIDTH HEIGHT": the
client area, without a frame that the window manager or the toolkit draws around it.

Usage: window_size.py APPLICATION TITLE"""
import sys

import pyatspi

from atspi_tree import program, window

frame = window(program(sys.argv[1]), sys.argv[2])
extents = frame.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
print(extents.width, extents.height)
