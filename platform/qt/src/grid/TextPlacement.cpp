#include "TextPlacement.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>

#include <algorithm>

namespace vcl {
namespace {

constexpr int kInset = 2;

// The printable characters of ASCII and Latin-1: the letters of nearly every name and value.
QString latinProbe() {
    QString probe;
    for (char16_t c = 0x21; c <= 0xFF; ++c) {
        if (c < 0x7F || c > 0xA0) {
            probe += QChar(c);
        }
    }
    return probe;
}

// Rows of ink below the baseline, the underline's included when the font has one. A grid
// paints with one font at a time, so the last answer is kept.
int inkBelowBaseline(const QFont& font) {
    static QString measured;
    static int rows = 0;
    if (font.key() != measured) {
        const QFontMetrics metrics(font);
        rows = metrics.tightBoundingRect(latinProbe()).bottom() + 1;
        if (font.underline()) {
            rows = std::max(rows, metrics.underlinePos() + metrics.lineWidth());
        }
        measured = font.key();
    }
    return rows;
}

}  // namespace

QPoint CellTextOrigin(const QFont& font, const QRect& cell) {
    const int preferred = cell.top() + kInset + QFontMetrics(font).ascent();
    const int lowestWhole = cell.bottom() + 1 - inkBelowBaseline(font);
    return {cell.left() + kInset, std::min(preferred, lowestWhole)};
}

}  // namespace vcl
