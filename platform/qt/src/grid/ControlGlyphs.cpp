#include "ControlGlyphs.h"

#include "text/CodePoints.h"
#include "vcl/BidiRuns.h"
#include "vcl/VisibleText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <string>
#include <vector>

namespace vcl {
namespace {

// U+FFFC is a neutral sign for the bidirectional algorithm, as a symbol is.
constexpr char16_t kNeutralStandIn = 0xFFFC;

// How many glyphs before a cut in a stretch the cut may change, by ligatures, joining forms or
// kerning.
constexpr int kShapingReach = 8;

// Characters laid out at most per pixel of a stretch's room: far more than any script needs
// (its marks included), so that only text made mostly of characters that take no room is cut
// by this bound.
constexpr int kMostCharactersPerPixel = 4;

// A symbol, or a stretch of text between symbols, in one direction: text[start, start + length).
struct Piece {
    int start = 0;
    int length = 0;
    bool symbol = false;
    bool rightToLeft = false;
};

// The symbols and the stretches between them, in the order of the text.
std::vector<Piece> piecesOf(const QString& text) {
    std::vector<Piece> pieces;
    int stretchStart = 0;
    for (int i = 0; i < text.size();) {
        const char32_t c = CodePointAt(text, i);
        const int length = int(Utf16Length(c));
        if (IsShownAsSymbol(c)) {
            if (i > stretchStart) {
                pieces.push_back({stretchStart, i - stretchStart, false});
            }
            pieces.push_back({i, length, true});
            stretchStart = i + length;
        }
        i += length;
    }
    if (text.size() > stretchStart) {
        pieces.push_back({stretchStart, int(text.size()) - stretchStart, false});
    }
    return pieces;
}

// The text as the bidirectional algorithm sees it: symbols stand as neutral signs, so that the
// format characters among them order nothing.
std::u16string orderedAs(const QString& text, const std::vector<Piece>& pieces) {
    std::u16string ordered = text.toStdU16String();
    for (const Piece& piece : pieces) {
        if (piece.symbol) {
            std::fill_n(ordered.begin() + piece.start, piece.length, kNeutralStandIn);
        }
    }
    return ordered;
}

// The parts of pieces within run, from left to right. A symbol belongs to the run it begins in.
// pieces are in the order of the text, so those within run are found by halving.
std::vector<Piece> piecesIn(const std::vector<Piece>& pieces, const BidiRun& run) {
    const int end = run.start + run.length;
    auto piece = std::partition_point(pieces.begin(), pieces.end(), [&](const Piece& p) {
        return p.start + p.length <= run.start;
    });
    std::vector<Piece> within;
    for (; piece != pieces.end() && piece->start < end; ++piece) {
        const int from = std::max(piece->start, run.start);
        const int to = std::min(piece->start + piece->length, end);
        if (!piece->symbol || from == piece->start) {
            within.push_back({from, to - from, piece->symbol, run.rightToLeft});
        }
    }
    if (run.rightToLeft) {
        std::reverse(within.begin(), within.end());
    }
    return within;
}

// Draws one boxed label at x, standing on the baseline, and returns its width.
int drawSymbol(QPainter& painter, int x, int baseline, const QString& label) {
    const QFont textFont = painter.font();
    QFont small = textFont;
    small.setPixelSize(qMax(6, QFontMetrics(textFont).ascent() * 3 / 5));
    const QFontMetrics metrics(small);
    const QRect box(x + 1, baseline - metrics.height(), metrics.horizontalAdvance(label) + 4,
                    metrics.height());
    painter.save();
    QColor ink = painter.pen().color();
    ink.setAlphaF(0.7);
    painter.setPen(ink);
    painter.setFont(small);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, label);
    painter.restore();
    return box.width() + 2;
}

// The first count characters of stretch, or its last for right-to-left, a surrogate pair kept
// whole.
QStringView visualStart(QStringView stretch, bool rightToLeft, qsizetype count) {
    if (count >= stretch.size()) {
        return stretch;
    }
    if (rightToLeft ? stretch[stretch.size() - count].isLowSurrogate()
                    : stretch[count - 1].isHighSurrogate()) {
        ++count;
    }
    return rightToLeft ? stretch.last(count) : stretch.first(count);
}

// A stretch's characters from its left end and, unless they are cut at the bound of
// characters, their advance.
struct Part {
    QString text;
    qreal advance = 0;
    bool bounded = false;
};

// The part of stretch that can show within width from its left end: its first characters, or
// its last for right-to-left, until their advance passes width by room for kShapingReach of
// the font's widest glyphs. What a cut changes (a ligature, a joining form, a kerning pair)
// lies within that room, out of sight, and the order was found over the whole text, so the
// part draws as the whole stretch does as far as width. Only where characters that take no
// room outnumber the others many times over does the cut come at kMostCharactersPerPixel.
Part visiblePart(QStringView stretch, bool rightToLeft, qreal width, const QFontMetricsF& metrics) {
    const qreal needed = width + kShapingReach * metrics.maxWidth();
    const qsizetype most = qCeil(std::max<qreal>(needed, 1)) * kMostCharactersPerPixel;
    qsizetype count =
        qCeil(needed / std::max<qreal>(1, metrics.averageCharWidth())) + kShapingReach;
    for (;; count *= 2) {
        if (count >= most && stretch.size() > most) {
            return {visualStart(stretch, rightToLeft, most).toString(), 0, true};
        }
        Part part{visualStart(stretch, rightToLeft, count).toString()};
        part.advance = metrics.horizontalAdvance(part.text);
        if (part.advance >= needed || part.text.size() == stretch.size()) {
            return part;
        }
    }
}

// Draws a stretch of one direction at x on the baseline, as far as right, and returns its
// advance, or as much of it as passes right. Every character of the stretch has that
// direction's level, so the stretch's own paragraph direction gives it the order the whole line
// has.
qreal drawStretch(QPainter& painter, qreal x, int baseline, int right, QStringView stretch,
                  bool rightToLeft) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const Part part = visiblePart(stretch, rightToLeft, right - x, metrics);
    painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QPointF(x, baseline), part.text);
    // Where the rest of a bounded stretch would end is not known: nothing after it is drawn.
    return part.bounded ? right - x + 1 : part.advance;
}

}  // namespace

void DrawVisibleText(QPainter& painter, QPoint origin, int right, const QString& text) {
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const std::vector<Piece> pieces = piecesOf(text);
    qreal x = origin.x();
    for (const BidiRun& run : VisualRuns(orderedAs(text, pieces))) {
        for (const Piece& piece : piecesIn(pieces, run)) {
            if (x > right) {
                painter.setLayoutDirection(direction);
                return;
            }
            if (piece.symbol) {
                const QString label = SymbolLabel(CodePointAt(text, piece.start));
                x = qRound(x) + drawSymbol(painter, qRound(x), origin.y(), label);
            } else {
                const QStringView stretch = QStringView(text).mid(piece.start, piece.length);
                x += drawStretch(painter, x, origin.y(), right, stretch, piece.rightToLeft);
            }
        }
    }
    painter.setLayoutDirection(direction);
}

}  // namespace vcl
