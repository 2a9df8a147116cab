#pragma once

#include <QPoint>

class QFont;
class QRect;

namespace vcl {

// Where a cell's line of text in font begins: 2 pixels right of the cell's left edge, on a
// baseline 2 pixels plus the font's ascent below its top. Where the deepest ink of the Latin
// letters and signs (underscore, descenders, '|', brackets; ASCII and Latin-1) would then pass
// the cell's bottom, the baseline rises just enough for it to end on the cell's last row, so
// that every such glyph shows whole while the font's characters are no taller than the row.
QPoint CellTextOrigin(const QFont& font, const QRect& cell);

}  // namespace vcl
