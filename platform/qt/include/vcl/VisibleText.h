#pragma once

#include <QString>

#include <string_view>

namespace vcl {

// The text of 8-bit bytes in the locale's codeset, as cells, messages and titles show it:
// bytes that are no valid text become the replacement character U+FFFD; control and format
// characters stay as they are (the grid draws them as visible symbols). The bytes themselves
// stay unchanged wherever they are kept.
QString FromAnsi(std::string_view bytes);

// True for a character the grid draws as a boxed symbol instead of a glyph, because its glyph
// would break, hide or reorder text: the C0 and C1 controls, delete, the line and paragraph
// separators; the bidirectional controls (LRM, RLM, ALM, LRE, RLE, PDF, LRO, RLO, LRI, RLI,
// FSI, PDI); the zero-width ZWSP, ZWNJ, ZWJ, WJ and U+FEFF; and the noncharacters (U+FDD0 to
// U+FDEF and the last two code points of every plane).
bool IsShownAsSymbol(char32_t c);

// What the symbol of c says: its abbreviation (TAB, LF, DEL, CTL for a C1 control, LSEP, RLO,
// ZWSP, BOM...), or the code point in hexadecimal for a noncharacter (FFFE, 10FFFF). Empty
// when IsShownAsSymbol(c) is false.
QString SymbolLabel(char32_t c);

// FromAnsi as a screen reader reads a cell, one line with no invisible character: each
// character IsShownAsSymbol holds for is replaced by its Unicode control picture where it has
// one (U+2400 onwards for C0, U+2421 for delete, U+2426 for C1 and the separators), and by its
// SymbolLabel in brackets otherwise ("[RLO]", "[ZWSP]", "[FFFE]").
QString AccessibleText(std::string_view bytes);

}  // namespace vcl
