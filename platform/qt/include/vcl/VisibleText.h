#pragma once

#include <QString>

#include <string_view>

namespace vcl {

// The symbols VisibleText puts in place of control characters: U+2400 onwards for the 32 C0
// controls, one for delete, and one for any other control or line separator.
constexpr char16_t kSymbolForNull = 0x2400;
constexpr char16_t kSymbolForDelete = 0x2421;
constexpr char16_t kSymbolForOtherControl = 0x2426;

// The text a cell shows for 8-bit bytes in the locale's encoding. Control characters (newline,
// tab, escape and the like) become their visible symbols, so every cell stays on one line; bytes
// that are no valid text show as the replacement character. The bytes themselves stay unchanged
// wherever they are kept.
QString VisibleText(std::string_view bytes);

}  // namespace vcl
