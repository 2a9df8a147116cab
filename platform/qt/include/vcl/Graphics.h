#pragma once

#include "vcl/TFont.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace vcl {

// The colour a TColor stands for: an explicit 0x00BBGGRR colour as it is, a system colour as
// the palette's colour of the matching role (window text, window, button face, highlight...).
// An unknown system colour index gives the palette's text colour.
QColor ToQColor(TColor color, const QPalette& palette);

// font with the size a TFont's Height gives: a negative height is the character height in
// pixels, a positive one the cell height (ascent plus descent); 0 leaves the size as it is.
QFont WithHeight(QFont font, int height);

// The Qt font for font: face, style and pitch, with its height in pixels. A negative height is
// the character height, a positive one the cell height (ascent plus descent). The character set
// has no counterpart: Qt finds glyphs for every character itself.
QFont ToQFont(const TFont& font);

}  // namespace vcl
