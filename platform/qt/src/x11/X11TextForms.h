#pragma once

#include <xcb/xcb.h>

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// One form of the copied line as X clients ask for it: the selection target it answers, the
// type its property carries (TEXT answers as STRING or COMPOUND_TEXT) and its bytes.
struct SelectionForm {
    xcb_atom_t target = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::string bytes;
};

// The forms of line, bytes in the locale's codeset, on the display of this program's X11
// connection, in the order a client should prefer them:
// - text/plain: the bytes as they are;
// - text/plain;charset=utf-8: their text, only where every byte is valid in the codeset;
// - UTF8_STRING: their text in UTF-8 as the grid shows it, each invalid byte as U+FFFD, so
//   always valid UTF-8;
// - STRING: that text in ISO-8859-1, each character outside it as "?";
// - COMPOUND_TEXT: that text in Compound Text, which has no carriage return;
// - TEXT: as STRING where that loses nothing, otherwise as COMPOUND_TEXT.
// The last three are Xlib's own conversions, the ones X clients make; without an Xlib display
// behind the connection they are left out. Empty when the program is not on X11.
std::vector<SelectionForm> TextForms(std::string_view line);

}  // namespace vcl
