/*
 * Gets the atom numbers from the server when Of is first called and keeps them for the rest of the
 * run. The constructor pairs the address of each member with its name, and InternAtoms writes the
 * numbers through those addresses.
 */
#include "X11Atoms.h"

#include "Xcb.h"

namespace vcl {

X11Atoms::X11Atoms(xcb_connection_t* connection) {
    // A new atom needs both a member and a pair here; a member without a pair stays XCB_ATOM_NONE.
    InternAtoms(connection, {
                                {&clipboard, "CLIPBOARD"},
                                {&clipboardManager, "CLIPBOARD_MANAGER"},
                                {&saveTargets, "SAVE_TARGETS"},
                                {&targets, "TARGETS"},
                                {&timestamp, "TIMESTAMP"},
                                {&multiple, "MULTIPLE"},
                                {&incr, "INCR"},
                                {&textPlain, "text/plain"},
                                {&textPlainUtf8, "text/plain;charset=utf-8"},
                                {&utf8String, "UTF8_STRING"},
                                {&text, "TEXT"},
                                {&compoundText, "COMPOUND_TEXT"},
                                {&timeProbe, "_TARVIK_SELECTION_TIME"},
                                {&saveList, "_TARVIK_SAVE_TARGETS"},
                                {&netSupported, "_NET_SUPPORTED"},
                                {&netRequestFrameExtents, "_NET_REQUEST_FRAME_EXTENTS"},
                                {&netFrameExtents, "_NET_FRAME_EXTENTS"},
                                {&netWmWindowType, "_NET_WM_WINDOW_TYPE"},
                                {&netWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
                            });
}

const X11Atoms& X11Atoms::Of(xcb_connection_t* connection) {
    // The connection of the first call decides the numbers, and a later call's argument is not
    // looked at.
    static const X11Atoms atoms(connection);
    return atoms;
}

}  // namespace vcl
