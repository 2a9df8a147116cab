"""Reads the controls of the running program's window through AT-SPI, as a screen reader gets
them, and prints them one per line: the window, the toolbar's buttons in the order a reader
walks them (role, name, the checked and pressed states, action names), whether that order runs
left to right on the screen, the menu bar with every menu and item (role, name, each action
with its key binding), and every object of the program that carries a description (the text a
reader speaks as a tooltip).

Usage: read_controls.py APPLICATION TITLE"""
import sys

import pyatspi

from atspi_tree import children, descendants, find, program, wait_for, window

# The states a reader announces for a button that stays pressed in.
PRESS_STATES = [(pyatspi.STATE_CHECKED, "checked"), (pyatspi.STATE_PRESSED, "pressed")]


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [(action.getName(i), action.getKeyBinding(i)) for i in range(action.nActions)]


def button_line(button):
    states = button.getState()
    words = [button.getRoleName(), repr(button.name)]
    words += [word for state, word in PRESS_STATES if states.contains(state)]
    words.append("actions=" + ",".join(name for name, _ in actions(button)))
    return " ".join(words)


def menu_line(item, indent):
    bindings = " ".join(f"{name}({key})" for name, key in actions(item))
    return f"{indent}{item.getRoleName()} {item.name!r} {bindings}".rstrip()


def left(node):
    return node.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x


def print_toolbar(frame):
    first = wait_for(lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, "Exit application"),
                     "the toolbar's first button")
    buttons = children(first.parent)
    print("toolbar")
    for button in buttons:
        print("  " + button_line(button))
    lefts = [left(button) for button in buttons]
    in_order = all(a < b for a, b in zip(lefts, lefts[1:]))
    print("toolbar order: " + ("left to right" if in_order else f"not left to right: {lefts}"))


def print_menus(frame):
    bar = find(frame, pyatspi.ROLE_MENU_BAR)
    print("menu bar")
    for menu in children(bar):
        print(menu_line(menu, "  "))
        for popup in children(menu):
            for item in children(popup):
                print(menu_line(item, "    "))


def print_descriptions(app):
    print("descriptions")
    for node in descendants(app):
        if node.description and node.getRole() != pyatspi.ROLE_APPLICATION:
            print(f"  {node.getRoleName()} {node.name!r}: {node.description!r}")


def main():
    app = program(sys.argv[1])
    frame = window(app, sys.argv[2])
    print(f"{frame.getRoleName()} {frame.name!r}")
    print_toolbar(frame)
    print_menus(frame)
    print_descriptions(app)


main()
