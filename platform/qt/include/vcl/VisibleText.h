#pragma once

#include <QString>

#include <string_view>

namespace vcl {

// The text a cell shows for 8-bit bytes in the locale's encoding. Control characters (newline,
// tab, escape and the like) become their visible symbols, so every cell stays on one line; bytes
// that are no valid text show as the replacement character. The bytes themselves stay unchanged
// wherever they are kept.
QString VisibleText(std::string_view bytes);

}  // namespace vcl
