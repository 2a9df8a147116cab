#pragma once

#include <QPoint>
#include <QString>

class QPainter;

namespace vcl {

// Draws text on one line from origin (its left end, on the baseline) rightwards, until it
// passes x = right; the caller clips. The line is ordered on its own, from left to right as the
// Unicode bidirectional algorithm orders it, so right-to-left text stays within it. Characters
// IsShownAsSymbol holds for are drawn as small boxed labels (SymbolLabel), which every font can
// show, and take part in that order as neutral signs: they never reorder their neighbours, and
// right-to-left text around one keeps its reading order. Any other character, a control
// picture such as U+2409 included, is drawn as its glyph. The order is found over the whole
// text, but only what can show left of right is laid out, so that a long text costs its
// bidirectional analysis and little more; it draws as the whole text would, except where
// characters that take no room (combining joiners, say) number more than four to a pixel of
// the line: there it stops after that many.
void DrawVisibleText(QPainter& painter, QPoint origin, int right, const QString& text);

}  // namespace vcl
