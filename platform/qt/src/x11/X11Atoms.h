#pragma once

#include <xcb/xcb.h>

namespace vcl {

// The atoms the program uses, interned once for the program's X11 connection, all in one round
// trip. An atom the server would not intern stays XCB_ATOM_NONE.
struct X11Atoms {
    // The atoms of connection, interned at the first call; later calls return the same ones.
    static const X11Atoms& Of(xcb_connection_t* connection);

    // The clipboard's selections and targets.
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t clipboardManager = XCB_ATOM_NONE;
    xcb_atom_t saveTargets = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t timestamp = XCB_ATOM_NONE;
    xcb_atom_t multiple = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
    xcb_atom_t textPlain = XCB_ATOM_NONE;
    xcb_atom_t textPlainUtf8 = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t text = XCB_ATOM_NONE;
    xcb_atom_t compoundText = XCB_ATOM_NONE;
    // Properties of the clipboard's own owner window: one changed to learn the server's time,
    // one that lists the targets a clipboard manager is asked to save.
    xcb_atom_t timeProbe = XCB_ATOM_NONE;
    xcb_atom_t saveList = XCB_ATOM_NONE;
    // The window manager's frame (EWMH): what it supports, the request for a window's frame
    // before it is mapped and the property that answers it, and the type of an ordinary window.
    xcb_atom_t netSupported = XCB_ATOM_NONE;
    xcb_atom_t netRequestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t netFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowType = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowTypeNormal = XCB_ATOM_NONE;

private:
    explicit X11Atoms(xcb_connection_t* connection);
};

}  // namespace vcl
