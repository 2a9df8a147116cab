"""A window manager that frames each new window in two halves, and lets the window's program
handle the first half before it does the second: what a busy window manager shows a program whose
turn comes in the middle of the framing. First the window is reparented into a frame and mapped;
once the program has answered two pings (see await_handled.py), the frame is put around the
window where the window asked to be, with the window inside it, and only then announced (EWMH
_NET_FRAME_EXTENTS). Requests that came meanwhile are carried out after that.

HALF_FRAME, the frame of the first half: "tiny", one pixel at the window's place with the window
at its corner; "sized", one of the final size at the window's place, with the window at its
corner, not yet moved in; "late", the final frame with the window in place, reparented only once
the program has handled all that came before, so that only the announcement comes after the map.

Arguments: HALF_FRAME, then "estimates" to list _NET_REQUEST_FRAME_EXTENTS among what it
supports, or "no-estimates"; then the frame's left, right, top and bottom. It always answers
that request (await_handled.py relies on it), closes windows at _NET_CLOSE_WINDOW, keeps a
window's place by its gravity (static or north-west), and sends the synthetic ConfigureNotify
of the ICCCM after each move."""
import select
import sys
import time

from Xlib import X, Xatom, Xutil, display, error
from Xlib.protocol import event

PING_TIMEOUT = 20

half_frame, estimates = sys.argv[1], sys.argv[2] == "estimates"
LEFT, RIGHT, TOP, BOTTOM = (int(value) for value in sys.argv[3:7])

screen = display.Display()
root = screen.screen().root
atom = screen.intern_atom
WM_PROTOCOLS, WM_DELETE_WINDOW = atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW")
PING, FRAME_EXTENTS = atom("_NET_WM_PING"), atom("_NET_FRAME_EXTENTS")
REQUEST_FRAME_EXTENTS, CLOSE_WINDOW = atom("_NET_REQUEST_FRAME_EXTENTS"), atom("_NET_CLOSE_WINDOW")
SUPPORTED, SUPPORTING_WM_CHECK = atom("_NET_SUPPORTED"), atom("_NET_SUPPORTING_WM_CHECK")
WM_NAME, UTF8_STRING = atom("_NET_WM_NAME"), atom("UTF8_STRING")


def ignore_error(err, request):
    """Windows of other clients may go at any time."""


screen.set_error_handler(ignore_error)


class Framed:
    """A client window and its frame; x, y, width, height: the client's place on the root."""

    def __init__(self, client, geometry):
        self.client, self.frame = client, None
        self.x, self.y = geometry.x, geometry.y
        self.width, self.height = geometry.width, geometry.height


framed = {}  # by the client's id
deferred = []  # events that came while a program was handling the first half


def static_gravity(client):
    try:
        hints = client.get_wm_normal_hints()
    except error.XError:
        return False
    return hints is not None and hints.flags & Xutil.PWinGravity and \
        hints.win_gravity == X.StaticGravity


def tell_client(window):
    """The synthetic ConfigureNotify: where the client is on the root."""
    window.client.send_event(event.ConfigureNotify(
        window=window.client, event=window.client, above_sibling=X.NONE, x=window.x, y=window.y,
        width=window.width, height=window.height, border_width=0, override=0),
        event_mask=X.StructureNotifyMask)


def await_pong(client, stamp):
    client.send_event(event.ClientMessage(window=client, client_type=WM_PROTOCOLS,
                                          data=(32, [PING, stamp, client.id, 0, 0])))
    screen.flush()
    deadline = time.monotonic() + PING_TIMEOUT
    while time.monotonic() < deadline:
        while screen.pending_events():
            received = screen.next_event()
            if received.type == X.ClientMessage and received.client_type == WM_PROTOCOLS and \
                    list(received.data[1][:3]) == [PING, stamp, client.id]:
                return
            deferred.append(received)
        select.select([screen.fileno()], [], [], 0.1)


def await_client(client):
    for stamp in (1, 2):
        await_pong(client, stamp)


# The first half's frame and where the window goes in it.
def half_frame_of(window):
    full = (window.width + LEFT + RIGHT, window.height + TOP + BOTTOM)
    if half_frame == "tiny":
        return (window.x, window.y, 1, 1), (0, 0)
    if half_frame == "sized":
        return (window.x, window.y) + full, (0, 0)
    return (window.x - LEFT, window.y - TOP) + full, (LEFT, TOP)


def map_request(received):
    client = received.window
    if client.id in framed:
        client.map()
        return
    try:
        window = Framed(client, client.get_geometry())
    except error.XError:
        return
    framed[client.id] = window
    client.change_save_set(X.SetModeInsert)
    client.change_attributes(event_mask=X.StructureNotifyMask | X.PropertyChangeMask)
    if half_frame == "late":
        await_client(client)
    # The first half.
    (x, y, width, height), inside = half_frame_of(window)
    window.frame = root.create_window(
        x, y, width, height, 0, X.CopyFromParent, X.InputOutput, X.CopyFromParent,
        background_pixel=screen.screen().white_pixel,
        event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    client.reparent(window.frame, *inside)
    client.map()
    window.frame.map()
    await_client(client)
    # The second half: the frame around the window where it asked to be, then announced.
    place(window)
    client.change_property(FRAME_EXTENTS, Xatom.CARDINAL, 32, [LEFT, RIGHT, TOP, BOTTOM])
    tell_client(window)


def place(window):
    window.frame.configure(x=window.x - LEFT, y=window.y - TOP, width=window.width + LEFT + RIGHT,
                           height=window.height + TOP + BOTTOM)
    window.client.configure(x=LEFT, y=TOP, width=window.width, height=window.height)


def configure_request(received):
    window = framed.get(received.window.id)
    mask = received.value_mask
    if window is None:
        fields = {name: getattr(received, name) for flag, name in (
            (X.CWX, "x"), (X.CWY, "y"), (X.CWWidth, "width"), (X.CWHeight, "height"),
            (X.CWBorderWidth, "border_width")) if mask & flag}
        received.window.configure(**fields)
        return
    inset = (0, 0) if static_gravity(window.client) else (LEFT, TOP)
    if mask & X.CWX:
        window.x = received.x + inset[0]
    if mask & X.CWY:
        window.y = received.y + inset[1]
    if mask & X.CWWidth:
        window.width = received.width
    if mask & X.CWHeight:
        window.height = received.height
    place(window)
    tell_client(window)


def withdraw(client_id, destroyed):
    window = framed.pop(client_id, None)
    if window is None:
        return
    if not destroyed:
        window.client.reparent(root, window.x, window.y)
        window.client.delete_property(FRAME_EXTENTS)
        window.client.change_save_set(X.SetModeDelete)
    if window.frame is not None:
        window.frame.destroy()


def client_message(received):
    if received.client_type == REQUEST_FRAME_EXTENTS:
        received.window.change_property(FRAME_EXTENTS, Xatom.CARDINAL, 32,
                                        [LEFT, RIGHT, TOP, BOTTOM])
    elif received.client_type == CLOSE_WINDOW:
        received.window.send_event(event.ClientMessage(
            window=received.window, client_type=WM_PROTOCOLS,
            data=(32, [WM_DELETE_WINDOW, X.CurrentTime, 0, 0, 0])))


def handle(received):
    if received.type == X.MapRequest:
        map_request(received)
    elif received.type == X.ConfigureRequest:
        configure_request(received)
    elif received.type == X.UnmapNotify and received.window.id in framed:
        withdraw(received.window.id, destroyed=False)
    elif received.type == X.DestroyNotify:
        withdraw(received.window.id, destroyed=True)
    elif received.type == X.ClientMessage:
        client_message(received)


root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
screen.sync()
check = root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
check.change_property(WM_NAME, UTF8_STRING, 8, b"slow_framing_wm")
for owner in (check, root):
    owner.change_property(SUPPORTING_WM_CHECK, Xatom.WINDOW, 32, [check.id])
supported = [FRAME_EXTENTS, CLOSE_WINDOW] + ([REQUEST_FRAME_EXTENTS] if estimates else [])
root.change_property(SUPPORTED, Xatom.ATOM, 32, supported)
screen.flush()
while True:
    handle(deferred.pop(0) if deferred else screen.next_event())
    screen.flush()
