#pragma once

#include <QPoint>

class QFont;
class QRect;

namespace vcl {

// Where a cell's line of text in font begins: 2 pixels right of the cell's left edge, on a
// baseline 2 pixels plus the font's ascent below its top. The first column and the last row of
// the cell, where the focused row's dotted frame runs, are kept free of the ink of the Latin
// letters and signs (ASCII and Latin-1: underscore, descenders, '|', brackets; the underline
// too): where that ink would reach the last row, the baseline rises just enough for it to end
// on the row above, and where an italic glyph would lean out onto the first column, the line
// begins as much further right. The text rises no further than that, so its top keeps as far
// from the cell's first row, where the frame runs too, as the row's height allows.
QPoint CellTextOrigin(const QFont& font, const QRect& cell);

}  // namespace vcl
