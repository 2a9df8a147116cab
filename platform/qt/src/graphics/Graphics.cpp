/*
 * Translates the library's colours and fonts into Qt's. ToQColor takes a colour either from its
 * own bytes or, for a system colour, from the palette's active group. ToQFont copies name, style
 * and pitch, then leaves the size to WithHeight, which measures the font where the height is that
 * of a cell.
 */
#include "vcl/Graphics.h"

#include <QFontMetricsF>

#include <cmath>
#include <utility>

namespace vcl {
namespace {

constexpr std::pair<TColor, QPalette::ColorRole> kSystemColourRoles[] = {
    {clWindow, QPalette::Base},          {clWindowText, QPalette::WindowText},
    {clHighlight, QPalette::Highlight},  {clHighlightText, QPalette::HighlightedText},
    {clBtnFace, QPalette::Button},       {clBtnShadow, QPalette::Dark},
    {clBtnText, QPalette::ButtonText},   {clBtnHighlight, QPalette::Light},
    {clInfoText, QPalette::ToolTipText}, {clInfoBk, QPalette::ToolTipBase},
};

// A system colour's index is its low byte; the bits between it and the sign are ignored.
constexpr int systemIndex(TColor color) {
    return color & 0xFF;
}

// Measures the font at 100 pixels and scales: if ascent and descent there come to 117, a cell
// height of 16 gives 1600 / 117, rounded to 14.
int pixelSizeForCellHeight(const QFont& font, int cellHeight) {
    QFont probe(font);
    constexpr int kProbeSize = 100;
    probe.setPixelSize(kProbeSize);
    const QFontMetricsF metrics(probe);
    const qreal cell = metrics.ascent() + metrics.descent();
    if (cell <= 0) {
        return cellHeight;
    }
    return std::max(1, int(std::lround(cellHeight * kProbeSize / cell)));
}

}  // namespace

QColor ToQColor(TColor color, const QPalette& palette) {
    if (!IsSystemColor(color)) {
        // Red is in the low byte: 0x0000FF is pure red, 0xFF0000 pure blue.
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
    for (const auto& [systemColour, role] : kSystemColourRoles) {
        if (systemIndex(systemColour) == systemIndex(color)) {
            return palette.color(QPalette::Active, role);
        }
    }
    // A system colour without an entry in the table gets the text colour.
    return palette.color(QPalette::Active, QPalette::Text);
}

QFont ToQFont(const TFont& font) {
    QFont result(QString::fromStdString(font.Name()));
    result.setBold(font.Style().Contains(TFontStyle::fsBold));
    result.setItalic(font.Style().Contains(TFontStyle::fsItalic));
    result.setUnderline(font.Style().Contains(TFontStyle::fsUnderline));
    result.setStrikeOut(font.Style().Contains(TFontStyle::fsStrikeOut));
    if (font.Pitch() == TFontPitch::fpFixed) {
        result.setStyleHint(QFont::TypeWriter);
        result.setFixedPitch(true);
    }
    // Comes last because the cell measurement depends on the family and style set above.
    return WithHeight(result, font.Height());
}

// A negative height is the pixel size itself (-13 gives 13), a positive one the height of the
// cell, and 0 leaves the font's size alone.
QFont WithHeight(QFont font, int height) {
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        font.setPixelSize(pixelSizeForCellHeight(font, height));
    }
    return font;
}

}  // namespace vcl
