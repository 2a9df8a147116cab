"""Returns once the client that owns a window has handled what the X server sent it before, and
the window manager (when one runs) what that client asked of it. Argument: the window's id as
xdotool prints it. Fails when an answer does not come within 20 seconds, as from a client or a
window manager that no longer reads its events.

Each side is asked a question that it answers from its event loop, in turn with what came
before: the window manager a frame estimate for a window of this script's own
(_NET_REQUEST_FRAME_EXTENTS), the client an EWMH ping (_NET_WM_PING). A client answers a ping as
it reads it, before it handles the events read along with it; its answer to a second ping sent
after the first answer follows those. So: the window manager first (requests of other programs,
such as xdotool's, are carried out), then the client twice (what that brought it is handled),
then the window manager again (what the client asked of it meanwhile is carried out)."""
import select
import sys
import time

from Xlib import X, display
from Xlib.protocol import event

TIMEOUT = 20

screen = display.Display()
root = screen.screen().root
# A client sends its answer to a ping to the root window: for the clients that select the root's
# substructure events, as EWMH has it, or its structure events, as Qt sends it.
root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
client = screen.create_resource_object("window", int(sys.argv[1], 0))
WM_PROTOCOLS = screen.intern_atom("WM_PROTOCOLS")
PING = screen.intern_atom("_NET_WM_PING")
REQUEST_FRAME_EXTENTS = screen.intern_atom("_NET_REQUEST_FRAME_EXTENTS")
FRAME_EXTENTS = screen.intern_atom("_NET_FRAME_EXTENTS")
SUPPORTING_WM_CHECK = screen.intern_atom("_NET_SUPPORTING_WM_CHECK")


def await_event(matches, what):
    deadline = time.monotonic() + TIMEOUT
    while True:
        while screen.pending_events():
            if matches(screen.next_event()):
                return
        left = deadline - time.monotonic()
        if left <= 0:
            sys.exit(f"no {what} within {TIMEOUT} seconds")
        select.select([screen.fileno()], [], [], left)


def ping_client(stamp):
    client.send_event(event.ClientMessage(window=client, client_type=WM_PROTOCOLS,
                                          data=(32, [PING, stamp, client.id, 0, 0])))
    screen.flush()
    await_event(lambda e: e.type == X.ClientMessage and e.client_type == WM_PROTOCOLS and
                list(e.data[1][:3]) == [PING, stamp, client.id], "answer to a ping")


def ask_window_manager():
    probe = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
    root.send_event(event.ClientMessage(window=probe, client_type=REQUEST_FRAME_EXTENTS,
                                        data=(32, [0, 0, 0, 0, 0])),
                    event_mask=X.SubstructureNotifyMask | X.SubstructureRedirectMask)
    screen.flush()
    await_event(lambda e: e.type == X.PropertyNotify and e.window.id == probe.id and
                e.atom == FRAME_EXTENTS, "frame estimate from the window manager")
    probe.destroy()


window_manager = root.get_full_property(SUPPORTING_WM_CHECK, X.AnyPropertyType) is not None
if window_manager:
    ask_window_manager()
for stamp in (1, 2):
    ping_client(stamp)
if window_manager:
    ask_window_manager()
