"""Xlib through ctypes, for the test scripts that speak to the X server where no tool does: the
library with the calls they share declared, and the display of $DISPLAY opened."""
import ctypes
import sys

xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
Display = ctypes.c_void_p
Atom = Window = ctypes.c_ulong
xlib.XOpenDisplay.restype = Display
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = Window
xlib.XDefaultRootWindow.argtypes = [Display]
xlib.XInternAtom.restype = Atom
xlib.XInternAtom.argtypes = [Display, ctypes.c_char_p, ctypes.c_int]
xlib.XFlush.argtypes = [Display]
xlib.XFree.argtypes = [ctypes.c_void_p]
xlib.XCloseDisplay.argtypes = [Display]


def open_display():
    """The display of $DISPLAY; the script ends with a message when there is none."""
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    return display
