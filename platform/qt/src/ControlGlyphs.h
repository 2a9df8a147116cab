#pragma once

#include <QString>

class QPainter;
class QRect;

namespace vcl {

// Draws text on one line from the top-left of rect, clipped to it. The symbols that stand for
// control characters are drawn as small boxed mnemonics (LF, TAB, ESC...), which every font can
// show, instead of glyphs that most fonts lack.
void DrawVisibleText(QPainter& painter, const QRect& rect, const QString& text);

}  // namespace vcl
