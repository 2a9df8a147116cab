#pragma once

#include <QString>

class QPainter;
class QRect;

namespace vcl {

// Draws text on one line from the top-left of rect, clipped to it. Control characters (see
// IsShownAsSymbol) are drawn as small boxed mnemonics (LF, TAB, ESC...), which every font can
// show; any other character, a control picture such as U+2409 included, as its glyph.
void DrawVisibleText(QPainter& painter, const QRect& rect, const QString& text);

}  // namespace vcl
