"""The About box of a running program as a screen reader meets it, over AT-SPI.

about_box.py APP lines          prints each line of the About box as "label: TEXT" or
                                "link: TEXT", in the order of the box
about_box.py APP press TEXT     activates the link reading TEXT through its press action
about_box.py APP message TEXT   waits until a message box reads TEXT, and fails if none does
"""
import sys
import time

import pyatspi

from atspi_tree import descendants, program

ROLES = {pyatspi.ROLE_LABEL: "label", pyatspi.ROLE_LINK: "link"}


def window(app, role, name):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.getRole() == role and child.name == name:
            return child
    return None


def about_box(app):
    for _ in range(100):
        box = window(app, pyatspi.ROLE_DIALOG, "About")
        if box is not None:
            return box
        time.sleep(0.1)
    sys.exit("no About box")


def lines(app):
    for node in descendants(about_box(app)):
        if node.getRole() in ROLES:
            print(f"{ROLES[node.getRole()]}: {node.name}")


def press(app, text):
    for node in descendants(about_box(app)):
        if node.getRole() == pyatspi.ROLE_LINK and node.name == text:
            action = node.queryAction()
            for i in range(action.nActions):
                if action.getName(i).lower() == "press":
                    action.doAction(i)
                    return
            sys.exit(f"the link {text} has no press action")
    sys.exit(f"no link reads {text}")


def message(app, text):
    for _ in range(100):
        for i in range(app.childCount):
            top = app.getChildAtIndex(i)
            if top is None or top.name == "About":
                continue
            for node in descendants(top):
                if node.getRole() == pyatspi.ROLE_LABEL and node.name == text:
                    return
        time.sleep(0.1)
    sys.exit(f"no message box reads {text}")


app = program(sys.argv[1])
command = sys.argv[2]
if command == "lines":
    lines(app)
elif command == "press":
    press(app, sys.argv[3])
elif command == "message":
    message(app, sys.argv[3])
else:
    sys.exit(f"unknown command {command}")
