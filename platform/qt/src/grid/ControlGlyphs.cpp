#include "ControlGlyphs.h"

#include "BidiRuns.h"
#include "text/CodePoints.h"
#include "vcl/VisibleText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

namespace vcl {
namespace {

// U+FFFC is a neutral sign for the bidirectional algorithm, as a symbol is.
constexpr char16_t kNeutralStandIn = 0xFFFC;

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
std::vector<Piece> piecesIn(const std::vector<Piece>& pieces, const BidiRun& run) {
    const int end = run.start + run.length;
    std::vector<Piece> within;
    for (const Piece& piece : pieces) {
        const int from = std::max(piece.start, run.start);
        const int to = std::min(piece.start + piece.length, end);
        if (from < to && (!piece.symbol || from == piece.start)) {
            within.push_back({from, to - from, piece.symbol, run.rightToLeft});
        }
    }
    if (run.rightToLeft) {
        std::reverse(within.begin(), within.end());
    }
    return within;
}

std::vector<Piece> inVisualOrder(const QString& text) {
    const std::vector<Piece> pieces = piecesOf(text);
    std::vector<Piece> ordered;
    for (const BidiRun& run : VisualRuns(orderedAs(text, pieces))) {
        const std::vector<Piece> within = piecesIn(pieces, run);
        ordered.insert(ordered.end(), within.begin(), within.end());
    }
    return ordered;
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

// Draws a stretch of one direction at x on the baseline and returns its advance. Every
// character of the stretch has that direction's level, so the stretch's own paragraph direction
// gives it the order the whole line has.
qreal drawStretch(QPainter& painter, qreal x, int baseline, const QString& stretch,
                  bool rightToLeft) {
    painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QPointF(x, baseline), stretch);
    return QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(stretch);
}

}  // namespace

void DrawVisibleText(QPainter& painter, QPoint origin, int right, const QString& text) {
    const Qt::LayoutDirection direction = painter.layoutDirection();
    qreal x = origin.x();
    for (const Piece& piece : inVisualOrder(text)) {
        if (x > right) {
            break;
        }
        if (piece.symbol) {
            const QString label = SymbolLabel(CodePointAt(text, piece.start));
            x = qRound(x) + drawSymbol(painter, qRound(x), origin.y(), label);
        } else {
            const QString stretch = text.mid(piece.start, piece.length);
            x += drawStretch(painter, x, origin.y(), stretch, piece.rightToLeft);
        }
    }
    painter.setLayoutDirection(direction);
}

}  // namespace vcl
