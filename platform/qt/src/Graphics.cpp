/*
 * Turns the program's own colour and font values into Qt's, with system colours read from a
 * palette and font heights turned into pixel sizes. Both ToQFont and callers that only change a
 * height go through WithHeight.
 */
#include "vcl/Graphics.h"

#include <QFontMetricsF>

#include <cmath>
#include <utility>

namespace vcl {
namespace {

constexpr std::pair<int, QPalette::ColorRole> kSystemColourRoles[] = {
    {0x05, QPalette::Base},             // window
    {0x08, QPalette::WindowText},       // window text
    {0x0D, QPalette::Highlight},        // highlight
    {0x0E, QPalette::HighlightedText},  // highlight text
    {0x0F, QPalette::Button},           // button face
    {0x10, QPalette::Dark},             // button shadow
    {0x12, QPalette::ButtonText},       // button text
    {0x14, QPalette::Light},            // button highlight
    {0x17, QPalette::ToolTipText},      // info text
    {0x18, QPalette::ToolTipBase},      // info background
};

// Measures the font at 100 pixels and scales in proportion: if ascent plus descent come to 120
// there, a cell height of 24 gives 24 * 100 / 120 = 20. The result is at least 1, because Qt
// rejects a pixel size of zero.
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

// A plain colour holds red in its lowest byte: 0xFF8000 becomes red 0, green 128, blue 255. A
// system colour missing from the table gets the palette's text colour.
QColor ToQColor(TColor color, const QPalette& palette) {
    if (!IsSystemColor(color)) {
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
    const int index = color & 0xFF;
    for (const auto& [systemIndex, role] : kSystemColourRoles) {
        if (systemIndex == index) {
            return palette.color(QPalette::Active, role);
        }
    }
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
    // The height comes last because a positive one is measured with the family and style set
    // above.
    return WithHeight(result, font.Height());
}

// A negative height is the pixel size itself, a positive one the cell height to fit; zero leaves
// the size as it was.
QFont WithHeight(QFont font, int height) {
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        font.setPixelSize(pixelSizeForCellHeight(font, height));
    }
    return font;
}

}  // namespace vcl
