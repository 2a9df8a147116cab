#pragma once

#include <string_view>

namespace vcl {

// Offers line, bytes in the locale's codeset, as the CLIPBOARD selection of the program's X11
// display, in each of the text forms that X clients ask for (X11TextForms.h), held and answered
// by the program itself (X11Clipboard.h). False, with nothing done, when the program is not on
// X11: the toolkit's clipboard is the one to use then.
bool OfferLineOnX11Clipboard(std::string_view line);

}  // namespace vcl
