"""Takes atoms out of the root window's _NET_SUPPORTED, so that programs started afterwards see
a window manager that does not offer them. Arguments: the atoms' names. (xprop sets one atom
only, so Xlib is called directly.)"""
import ctypes
import sys

from xlib import Atom, Display, Window, open_display, xlib

xlib.XGetWindowProperty.argtypes = [
    Display, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
    ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(Atom))]
xlib.XChangeProperty.argtypes = [
    Display, Window, Atom, Atom, ctypes.c_int, ctypes.c_int, ctypes.POINTER(Atom), ctypes.c_int]

display = open_display()
root = xlib.XDefaultRootWindow(display)
supported = xlib.XInternAtom(display, b"_NET_SUPPORTED", 0)
ATOM_TYPE = 4  # XA_ATOM
kind, form, count, left = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
atoms = ctypes.POINTER(Atom)()
if xlib.XGetWindowProperty(display, root, supported, 0, 4096, 0, ATOM_TYPE, ctypes.byref(kind),
                           ctypes.byref(form), ctypes.byref(count), ctypes.byref(left),
                           ctypes.byref(atoms)) != 0 or form.value != 32:
    sys.exit("the root window has no _NET_SUPPORTED")
withdrawn = {xlib.XInternAtom(display, name.encode(), 0) for name in sys.argv[1:]}
kept = [atoms[i] for i in range(count.value) if atoms[i] not in withdrawn]
xlib.XFree(atoms)
REPLACE = 0  # PropModeReplace
xlib.XChangeProperty(display, root, supported, ATOM_TYPE, 32, REPLACE,
                     (Atom * len(kept))(*kept), len(kept))
xlib.XCloseDisplay(display)
