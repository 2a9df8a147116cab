#pragma once

#include <QString>

#include <string_view>

namespace vcl {

// The text of 8-bit bytes in the locale's codeset, as cells, messages and titles show it:
// bytes that are no valid text become the replacement character U+FFFD; control characters
// stay as they are (the grid draws them as visible symbols). The bytes themselves stay
// unchanged wherever they are kept.
QString FromAnsi(std::string_view bytes);

// True for a character the grid draws as a boxed symbol instead of a glyph: the C0 and C1
// controls, delete, and the line and paragraph separators, which would break or hide text.
bool IsShownAsSymbol(char16_t c);

// FromAnsi as a screen reader reads a cell: each character IsShownAsSymbol holds for is replaced
// by its Unicode control picture (U+2400 onwards for C0, U+2421 for delete, U+2426 for the
// others), so every cell reads as one line.
QString AccessibleText(std::string_view bytes);

}  // namespace vcl
