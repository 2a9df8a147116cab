"""Asks the window manager to close windows as their close boxes would, one _NET_CLOSE_WINDOW
request each, the given number of seconds apart (0: all in one flush). Arguments: the seconds,
then the windows' ids as xdotool prints them. (xdotool can only close the focused window; Xlib is
called directly.)"""
import ctypes
import sys
import time

from xlib import Atom, Display, Window, open_display, xlib


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", Display), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


xlib.XSendEvent.argtypes = [Display, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]

CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_AND_REDIRECT = (1 << 19) | (1 << 20)
SOURCE_PAGER = 2  # the request comes from the user, through a tool

display = open_display()
root = xlib.XDefaultRootWindow(display)
close = xlib.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
apart = float(sys.argv[1])
for number, window in enumerate(sys.argv[2:]):
    if number > 0 and apart > 0:
        xlib.XFlush(display)
        time.sleep(apart)
    event = XEvent()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = int(window, 0)
    event.xclient.message_type = close
    event.xclient.format = 32
    event.xclient.data[0] = 0  # CurrentTime
    event.xclient.data[1] = SOURCE_PAGER
    xlib.XSendEvent(display, root, 0, SUBSTRUCTURE_NOTIFY_AND_REDIRECT, ctypes.byref(event))
xlib.XFlush(display)
xlib.XCloseDisplay(display)
