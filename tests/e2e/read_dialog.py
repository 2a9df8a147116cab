"""Reads a dialog of the running program through AT-SPI, as a screen reader does: prints the
texts of its labels, then the names of its buttons, one a line ("text: ...", "button: ...").
Arguments: the program's name on the accessibility bus, the dialog's title."""
import sys
import time

import pyatspi

DIALOG_ROLES = (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)


def nodes(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        yield from nodes(node.getChildAtIndex(i), depth + 1)


def dialog(program, title):
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.name != program:
                continue
            for node in nodes(app):
                if node.getRole() in DIALOG_ROLES and node.name == title:
                    return node
        time.sleep(0.1)
    sys.exit(f"no dialog titled {title!r} of {program} on the accessibility bus")


found = dialog(sys.argv[1], sys.argv[2])
labels = [n.name for n in nodes(found) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
buttons = [n.name for n in nodes(found) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
for text in labels:
    print(f"text: {text}")
for name in buttons:
    print(f"button: {name}")
