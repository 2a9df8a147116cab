#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace vcl {

// The index-th of numGlyphs equal parts of a speed button's glyph bitmap, side by side from the
// left, each bitmap.width() / numGlyphs pixels wide (a remainder is unused), with every pixel of
// the bottom-left pixel's colour made transparent. A null pixmap when the bitmap is null,
// numGlyphs is below 1 or wider than the bitmap, or index is outside 0 .. numGlyphs - 1.
QPixmap GlyphPart(const QImage& bitmap, int numGlyphs, int index);

// The icon of a speed button whose glyph bitmap holds numGlyphs glyphs: the first in every mode
// and state but disabled, the second (the first when there is only one) when disabled; the
// style adds no effect of its own. A null icon when GlyphPart gives no first glyph.
// Pixel art must not blur on a screen of device-pixel ratio 2 (or 3, or 1.5): the icon enlarges
// the glyph to the size asked for when it is drawn, pixel by pixel (nearest neighbour,
// Qt::FastTransformation), so each glyph pixel becomes a block of whole device pixels.
QIcon GlyphIcon(const QImage& bitmap, int numGlyphs);

}  // namespace vcl
