"""A clipboard manager as the freedesktop.org protocol has it: owns CLIPBOARD_MANAGER; asked for
SAVE_TARGETS, it takes from the CLIPBOARD's owner each target the request's property lists (all
that the owner offers, where it lists none), whole or in INCR pieces, answers, takes the
CLIPBOARD itself and from then on serves what it saved. Each saved target's bytes also go to a
file of FOLDER named after the target ("/" as "%"). It writes "ready" to standard output once it
owns CLIPBOARD_MANAGER and "saved" once it has the content, and runs until killed.

Usage: clipboard_manager.py FOLDER"""
import array
import os
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

screen = display.Display()
window = screen.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                            event_mask=X.PropertyChangeMask)
atom = screen.intern_atom
CLIPBOARD, MANAGER, SAVE_TARGETS = atom("CLIPBOARD"), atom("CLIPBOARD_MANAGER"), atom("SAVE_TARGETS")
TARGETS, INCR, SLOT = atom("TARGETS"), atom("INCR"), atom("_MANAGER_SLOT")
UNSAVED = {TARGETS, atom("MULTIPLE"), atom("TIMESTAMP"), SAVE_TARGETS}
saved = {}


def next_event(kind, test=lambda e: True):
    while True:
        e = screen.next_event()
        if e.type == kind and test(e):
            return e


def fetch(target):
    """The bytes and type of target, from the CLIPBOARD's owner; None when it refuses."""
    window.convert_selection(CLIPBOARD, target, SLOT, X.CurrentTime)
    notify = next_event(X.SelectionNotify)
    if notify.property == X.NONE:
        return None
    prop = window.get_full_property(SLOT, X.AnyPropertyType)
    window.delete_property(SLOT)
    if prop.property_type != INCR:
        return bytes(prop.value), prop.property_type
    data, kind = b"", None
    while True:
        next_event(X.PropertyNotify, lambda e: e.atom == SLOT and e.state == X.PropertyNewValue)
        piece = window.get_full_property(SLOT, X.AnyPropertyType)
        window.delete_property(SLOT)
        if not piece.value:
            return data, kind
        data, kind = data + bytes(piece.value), piece.property_type


def answer(request, prop):
    request.requestor.send_event(event.SelectionNotify(
        time=request.time, requestor=request.requestor, selection=request.selection,
        target=request.target, property=prop))
    screen.flush()


def save(request):
    listed = None
    if request.property != X.NONE:
        listed = request.requestor.get_full_property(request.property, Xatom.ATOM)
    if listed and len(listed.value):
        targets = list(listed.value)
    else:  # no list: every target the owner offers
        offered = fetch(TARGETS)
        targets = [a for a in array.array("I", offered[0]) if a not in UNSAVED] if offered else []
    for target in targets:
        content = fetch(target)
        if content is not None:
            saved[target] = content
            name = screen.get_atom_name(target).replace("/", "%")
            with open(os.path.join(sys.argv[1], name), "wb") as file:
                file.write(content[0])
    window.set_selection_owner(CLIPBOARD, X.CurrentTime)
    answer(request, request.property)
    print("saved", flush=True)


def serve(request):
    if request.target == TARGETS:
        request.requestor.change_property(request.property, Xatom.ATOM, 32,
                                          [TARGETS] + list(saved))
    elif request.target in saved:
        data, kind = saved[request.target]
        request.requestor.change_property(request.property, kind, 8, data)
    else:
        answer(request, X.NONE)
        return
    answer(request, request.property)


window.set_selection_owner(MANAGER, X.CurrentTime)
screen.sync()
print("ready", flush=True)
while True:
    request = next_event(X.SelectionRequest)
    if request.selection == MANAGER and request.target == SAVE_TARGETS:
        save(request)
    elif request.selection == CLIPBOARD:
        serve(request)
    else:
        answer(request, X.NONE)
