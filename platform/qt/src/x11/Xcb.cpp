/*
 * Finds the toolkit's X11 connection and interns atoms over it, with nullptr standing for a
 * program that is not on X11.
 */
#include "Xcb.h"

#include <QGuiApplication>

#include <vector>

namespace vcl {

QNativeInterface::QX11Application* X11Application() {
    // qGuiApp is null until the application object exists.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr && x11->connection() != nullptr ? x11 : nullptr;
}

xcb_connection_t* X11Connection() {
    const auto* x11 = X11Application();
    return x11 != nullptr ? x11->connection() : nullptr;
}

void InternAtoms(xcb_connection_t* connection, std::initializer_list<AtomName> names) {
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const AtomName& name : names) {
        // The 0 lets the server create an atom that does not exist yet.
        cookies.push_back(
            xcb_intern_atom(connection, 0, uint16_t(name.name.size()), name.name.data()));
    }
    // Replies are read in the order of the requests, so cookie and name advance together.
    auto cookie = cookies.begin();
    for (const AtomName& name : names) {
        const auto reply = AwaitReply(xcb_intern_atom_reply, connection, *cookie++);
        *name.atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
}

}  // namespace vcl
