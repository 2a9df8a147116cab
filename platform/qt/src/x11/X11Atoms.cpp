#include "X11Atoms.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace vcl {

X11Atoms::X11Atoms(xcb_connection_t* connection) {
    const std::pair<xcb_atom_t*, const char*> names[] = {
        {&clipboard, "CLIPBOARD"},
        {&clipboardManager, "CLIPBOARD_MANAGER"},
        {&saveTargets, "SAVE_TARGETS"},
        {&targets, "TARGETS"},
        {&timestamp, "TIMESTAMP"},
        {&multiple, "MULTIPLE"},
        {&atomPair, "ATOM_PAIR"},
        {&incr, "INCR"},
        {&textPlain, "text/plain"},
        {&textPlainUtf8, "text/plain;charset=utf-8"},
        {&utf8String, "UTF8_STRING"},
        {&text, "TEXT"},
        {&compoundText, "COMPOUND_TEXT"},
        {&timeProbe, "_TARVIK_SELECTION_TIME"},
        {&saveList, "_TARVIK_SAVE_TARGETS"},
    };
    // All requests first, then the replies: one round trip for the lot.
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const char* name = names[i].second;
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        if (reply != nullptr) {
            *names[i].first = reply->atom;
            std::free(reply);
        }
    }
}

const X11Atoms& X11Atoms::Of(xcb_connection_t* connection) {
    static const X11Atoms atoms(connection);
    return atoms;
}

}  // namespace vcl
