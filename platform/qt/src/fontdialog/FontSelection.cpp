/*
 * Translates a TFont into the choices the dialog shows, and puts changed choices back into a font.
 * ApplySelection() works on a copy of the font it is given, so properties the dialog doesn't show
 * pass through.
 */
#include "FontSelection.h"

#include "vcl/Graphics.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

namespace vcl {
namespace {

int pointsOf(const TFont& font) {
    // A negative height is already the character height in pixels; for any other, the font the
    // system finds is measured. Size() then turns the pixels into points: a height of -16 at 96
    // pixels per inch is 12 points.
    const int pixels = font.Height() < 0 ? -font.Height() : QFontInfo(ToQFont(font)).pixelSize();
    TFont characterHeight(font);
    characterHeight.SetHeight(-pixels);
    return std::max(1, characterHeight.Size());
}

TFontStyles stylesOf(const FontSelection& selection) {
    TFontStyles styles;
    const auto include = [&styles](bool on, TFontStyle style) {
        if (on) {
            styles.Include(style);
        }
    };
    include(selection.bold, TFontStyle::fsBold);
    include(selection.italic, TFontStyle::fsItalic);
    include(selection.underline, TFontStyle::fsUnderline);
    include(selection.strikeOut, TFontStyle::fsStrikeOut);
    return styles;
}

}  // namespace

FontSelection SelectionOf(const TFont& font) {
    const TFontStyles style = font.Style();
    FontSelection selection;
    selection.face = QString::fromStdString(font.Name());
    selection.bold = style.Contains(TFontStyle::fsBold);
    selection.italic = style.Contains(TFontStyle::fsItalic);
    selection.points = pointsOf(font);
    selection.underline = style.Contains(TFontStyle::fsUnderline);
    selection.strikeOut = style.Contains(TFontStyle::fsStrikeOut);
    selection.color = font.Color();
    return selection;
}

TFont ApplySelection(TFont font, const FontSelection& opened, const FontSelection& chosen) {
    if (chosen.face != opened.face) {
        font.SetName(chosen.face.toStdString());
        font.SetPitch(QFontDatabase::isFixedPitch(chosen.face) ? TFontPitch::fpFixed
                                                               : TFontPitch::fpVariable);
    }
    // Points are whole numbers and can't express each height, so an unchanged size leaves the
    // font's height as it was.
    if (chosen.points != opened.points) {
        font.SetSize(chosen.points);
    }
    font.SetStyle(stylesOf(chosen));
    font.SetColor(chosen.color);
    return font;
}

}  // namespace vcl
