"""The running program as a screen reader finds it over AT-SPI: the program by its name, its
window by its title, and the objects below them, waiting for each with a timeout."""
import sys
import time

import pyatspi

MAX_DEPTH = 12


def wait_for(look, what, seconds=20):
    """Calls look until it returns something other than None; exits with an error after
    seconds. Objects that vanish while they are looked at count as not found yet."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = look()
        except Exception:  # an object that went away between two calls
            found = None
        if found is not None:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"timed out after {seconds} s waiting for {what}")
        time.sleep(0.1)


def program(name, seconds=20):
    """The application named name on the accessibility bus."""

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None

    return wait_for(look, f"an application named {name} on the accessibility bus", seconds)


def window(app, title, seconds=20):
    """The showing top-level frame of app titled title."""

    def look():
        for i in range(app.childCount):
            frame = app.getChildAtIndex(i)
            if (frame.getRole() == pyatspi.ROLE_FRAME and frame.name == title
                    and frame.getState().contains(pyatspi.STATE_SHOWING)):
                return frame
        return None

    return wait_for(look, f"a window titled '{title}'", seconds)


def descendants(node, depth=0):
    """node and everything below it, parents before children, in child order."""
    if node is None or depth > MAX_DEPTH:
        return
    yield node
    for i in range(node.childCount):
        yield from descendants(node.getChildAtIndex(i), depth + 1)


def find(node, role, name=None):
    """The first object below node (or node) with role, and with name unless name is None."""
    for each in descendants(node):
        if each.getRole() == role and (name is None or each.name == name):
            return each
    return None


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]
