"""Activates a menu item of the running program through AT-SPI, as a screen reader does: the
item's press action, without opening its menu.

Usage: press_menu_item.py APPLICATION TITLE ITEM"""
import sys

import pyatspi

from atspi_tree import find, program, wait_for, window

app, title, name = sys.argv[1:4]
frame = window(program(app), title)
item = wait_for(lambda: find(frame, pyatspi.ROLE_MENU_ITEM, name), f"a menu item named {name}")
action = item.queryAction()
names = [action.getName(i) for i in range(action.nActions)]
if "Press" not in names:
    sys.exit(f"the item {name} offers no press action, only {names}")
if not action.doAction(names.index("Press")):
    sys.exit(f"the item {name} refused its press action")
