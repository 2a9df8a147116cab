"""Reads a dialog of the running program through AT-SPI, as a screen reader does: prints the
texts of its labels, then the names of its buttons, one a line ("text: ...", "button: ...").
Arguments: the program's name on the accessibility bus, the dialog's title."""
import sys
import time

import pyatspi

from atspi_tree import descendants, program

DIALOG_ROLES = (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)


def dialog(app, title):
    for _ in range(100):
        for node in descendants(app):
            if node.getRole() in DIALOG_ROLES and node.name == title:
                return node
        time.sleep(0.1)
    sys.exit(f"no dialog titled {title!r} of {app.name} on the accessibility bus")


found = dialog(program(sys.argv[1]), sys.argv[2])
labels = [n.name for n in descendants(found) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
buttons = [n.name for n in descendants(found) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
for text in labels:
    print(f"text: {text}")
for name in buttons:
    print(f"button: {name}")
