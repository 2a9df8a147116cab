"""Asks the CLIPBOARD's owner for targets as an ICCCM requestor does and tells how they came.

Usage: clipboard_requestor.py single TARGET        the bytes of TARGET to standard output; to
                                                   standard error "whole" or "INCR, N pieces"
       clipboard_requestor.py multiple TARGET...   one MULTIPLE request for all the targets;
                                                   a line each: the target and its bytes in hex,
                                                   or the target and "refused\""""
import sys

from Xlib import X, Xatom, display

screen = display.Display()
window = screen.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                            event_mask=X.PropertyChangeMask)
atom = screen.intern_atom
CLIPBOARD, INCR, MULTIPLE = atom("CLIPBOARD"), atom("INCR"), atom("MULTIPLE")


def next_event(kind, test=lambda e: True):
    while True:
        e = screen.next_event()
        if e.type == kind and test(e):
            return e


def convert(target, prop):
    window.convert_selection(CLIPBOARD, target, prop, X.CurrentTime)
    return next_event(X.SelectionNotify).property


def read(prop):
    """The bytes of prop and the number of INCR pieces they came in (0: whole); None when the
    owner wrote nothing there."""
    value = window.get_full_property(prop, X.AnyPropertyType)
    window.delete_property(prop)
    if value is None:
        return None
    if value.property_type != INCR:
        return bytes(value.value), 0
    data, pieces = b"", 0
    while True:
        next_event(X.PropertyNotify, lambda e: e.atom == prop and e.state == X.PropertyNewValue)
        piece = window.get_full_property(prop, X.AnyPropertyType)
        window.delete_property(prop)
        if not piece.value:
            return data, pieces
        data, pieces = data + bytes(piece.value), pieces + 1


command, targets = sys.argv[1], sys.argv[2:]
if command == "single":
    slot = atom("_REQUESTOR_SLOT")
    if convert(atom(targets[0]), slot) == X.NONE:
        sys.exit(f"{targets[0]} refused")
    data, pieces = read(slot) or (b"", 0)
    sys.stdout.buffer.write(data)
    print(f"INCR, {pieces} pieces" if pieces else "whole", file=sys.stderr)
else:
    pairs = []
    for i, name in enumerate(targets):
        pairs += [atom(name), atom(f"_REQUESTOR_SLOT_{i}")]
    request = atom("_REQUESTOR_PAIRS")
    window.change_property(request, atom("ATOM_PAIR"), 32, pairs)
    if convert(MULTIPLE, request) == X.NONE:
        sys.exit("MULTIPLE refused")
    answered = window.get_full_property(request, X.AnyPropertyType).value
    for i, name in enumerate(targets):
        content = read(answered[2 * i + 1]) if answered[2 * i + 1] != X.NONE else None
        print(name, content[0].hex() if content else "refused")
