#pragma once

#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string_view>

// The X11 folder's one way to the X server: the connection, replies, errors and atoms.

namespace vcl {

// The toolkit's X11 interface where the program shows its windows on an X server; nullptr
// elsewhere, also on platforms (offscreen) that offer the interface without a connection.
QNativeInterface::QX11Application* X11Application();

// The program's X11 connection, the toolkit's own; nullptr where X11Application() is.
xcb_connection_t* X11Connection();

// A reply of xcb's, which is the caller's to free.
struct FreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;

// The reply to the request of cookie, waited for (replyOf is the request's xcb_..._reply). Empty
// when the server answered with an error, which is dropped here: xcb would otherwise hand it to
// the toolkit's event queue, which takes it for a fault of its own, though a window of another
// client may simply have gone.
template <class T, class Cookie>
XcbReply<T> AwaitReply(T* (*replyOf)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                       xcb_connection_t* connection, Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    XcbReply<T> reply(replyOf(connection, cookie, &error));
    std::free(error);
    return reply;
}

// An atom's name and where its number goes.
struct AtomName {
    xcb_atom_t* atom;
    std::string_view name;
};

// Interns every name in one round trip: all the requests first, then the replies. An atom that
// the server would not intern is XCB_ATOM_NONE.
void InternAtoms(xcb_connection_t* connection, std::initializer_list<AtomName> names);

}  // namespace vcl
