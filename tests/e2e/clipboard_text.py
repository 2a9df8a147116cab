"""Reads the X11 clipboard as a second client would, and decodes X text encodings as Xlib does.

Usage: clipboard_text.py tk TYPE       the clipboard as Tk pastes it, asked for TYPE
       clipboard_text.py xlib ENCODING bytes on standard input, in the encoding ENCODING
                                       (STRING, COMPOUND_TEXT), as Xlib's clients read them
Both write the text to standard output in UTF-8."""
import ctypes
import sys


def tk_paste(target):
    import tkinter

    root = tkinter.Tk()
    root.withdraw()
    try:
        return root.clipboard_get(type=target)
    finally:
        root.destroy()


class TextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.c_char_p), ("encoding", ctypes.c_ulong),
                ("format", ctypes.c_int), ("nitems", ctypes.c_ulong)]


def xlib_decode(encoding, data):
    # Xlib converts through the charsets of the locale, as its clients do.
    ctypes.CDLL(None).setlocale(6, b"")  # LC_ALL
    from xlib import Display, open_display, xlib

    xlib.Xutf8TextPropertyToTextList.argtypes = [
        Display, ctypes.POINTER(TextProperty),
        ctypes.POINTER(ctypes.POINTER(ctypes.c_char_p)), ctypes.POINTER(ctypes.c_int)]
    display = open_display()
    buffer = ctypes.create_string_buffer(data, len(data) + 1)
    prop = TextProperty(ctypes.cast(buffer, ctypes.c_char_p),
                        xlib.XInternAtom(display, encoding.encode(), 0), 8, len(data))
    texts = ctypes.POINTER(ctypes.c_char_p)()
    count = ctypes.c_int()
    status = xlib.Xutf8TextPropertyToTextList(display, ctypes.byref(prop), ctypes.byref(texts),
                                              ctypes.byref(count))
    if status < 0:
        sys.exit(f"Xlib cannot decode {encoding}: status {status}")
    return b"".join(texts[i] for i in range(count.value)).decode("utf-8")


command, name = sys.argv[1:3]
if command == "tk":
    text = tk_paste(name)
else:
    text = xlib_decode(name, sys.stdin.buffer.read())
sys.stdout.buffer.write(text.encode("utf-8", "surrogateescape"))
