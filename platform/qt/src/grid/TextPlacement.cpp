#include "TextPlacement.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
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

// How far the ink of those characters reaches from a glyph's origin, as the font draws them,
// its underline included: the last row below the baseline and the first column (negative
// where a glyph, an italic one, leans out to the left of its origin).
struct LatinReach {
    int lowestRow = 0;
    int leftmostColumn = 0;
};

// Every character drawn at one origin: the ink of all of them together.
LatinReach measure(const QFont& font) {
    const int room = 4 * QFontMetrics(font).height();
    const QPoint origin(room / 2, room / 2);
    QImage image(room, room, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const QChar c : latinProbe()) {
        painter.drawText(origin, QString(c));
    }
    painter.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return {ink.bottom() - origin.y(), ink.left() - origin.x()};
}

// A grid paints with one font at a time, so the last answer is kept.
LatinReach latinReach(const QFont& font) {
    static QString measured;
    static LatinReach reach;
    if (font.key() != measured) {
        reach = measure(font);
        measured = font.key();
    }
    return reach;
}

}  // namespace

QPoint CellTextOrigin(const QFont& font, const QRect& cell) {
    const LatinReach reach = latinReach(font);
    // The cell's first column and last row are kept free of ink: the focused row's frame runs
    // there and inverts what it covers.
    const int left = cell.left() + std::max(kInset, 1 - reach.leftmostColumn);
    const int preferred = cell.top() + kInset + QFontMetrics(font).ascent();
    const int lowestClear = cell.bottom() - 1 - reach.lowestRow;
    return {left, std::min(preferred, lowestClear)};
}

}  // namespace vcl
