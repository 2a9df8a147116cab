#pragma once

#include "vcl/TFont.h"

#include <QString>

namespace vcl {

// What the font dialog shows of a font and reads back from its controls.
struct FontSelection {
    QString face;
    bool bold = false;
    bool italic = false;
    int points = 1;
    bool underline = false;
    bool strikeOut = false;
    TColor color = clWindowText;
};

// The selection showing font: its own face name (listed or not), its style and colour, and its
// character height in points at the font's PixelsPerInch, at least 1. A positive (cell) height
// or a height of 0 is measured on the font it stands for.
FontSelection SelectionOf(const TFont& font);

// font with the changes chosen makes to opened, the selection it was shown with. Face and size
// are taken only when they changed, so an untouched font keeps a name the system substitutes and
// a height that points cannot express; a new face brings its pitch. Style, effects and colour
// are taken as chosen. The character set is kept: the dialog does not choose one.
TFont ApplySelection(TFont font, const FontSelection& opened, const FontSelection& chosen);

}  // namespace vcl
