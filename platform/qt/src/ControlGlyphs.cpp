/*
 * Draws a line of text in which control characters appear as small boxed labels. The text is cut
 * into runs of ordinary characters, each drawn in one piece, and the symbols between them; one x
 * position moves right past each piece, and drawing ends once it passes the right edge.
 */
#include "ControlGlyphs.h"

#include "vcl/VisibleText.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>

namespace vcl {
namespace {

// Indexed by character code, so the order matters: entry 9 is TAB, entry 10 is LF.
constexpr std::array<const char*, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The label drawn for a character shown as a symbol, or null for one drawn as it is.
const char* mnemonicFor(char16_t c) {
    if (!IsShownAsSymbol(c)) {
        return nullptr;
    }
    if (c < kControlNames.size()) {
        return kControlNames[c];
    }
    switch (c) {
        case 0x7F:
            return "DEL";
        case 0x2028:
            return "LSEP";
        case 0x2029:
            return "PSEP";
        default:
            return "CTL";
    }
}

// Draws one boxed mnemonic at x and returns its width.
int drawMnemonic(QPainter& painter, const QRect& rect, int x, const char* mnemonic) {
    const QFont textFont = painter.font();
    QFont small = textFont;
    // Three fifths of the text's ascent, but at least 6 pixels: an ascent of 15 gives 9, an ascent
    // of 8 would give 4 and is raised to 6.
    small.setPixelSize(qMax(6, QFontMetrics(textFont).ascent() * 3 / 5));
    const QFontMetrics metrics(small);
    const QString label = QString::fromLatin1(mnemonic);
    const int ascent = QFontMetrics(textFont).ascent();
    // The box ends on the text's baseline, or starts at the top of rect when the label is taller
    // than the ascent.
    const QRect box(x + 1, rect.top() + qMax(0, ascent - metrics.height()),
                    metrics.horizontalAdvance(label) + 4, metrics.height());
    painter.save();
    QColor ink = painter.pen().color();
    ink.setAlphaF(0.7);
    painter.setPen(ink);
    painter.setFont(small);
    // A one-pixel outline reaches one pixel beyond the rectangle it is given, hence the smaller
    // one.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, label);
    painter.restore();
    return box.width() + 2;
}

}  // namespace

void DrawVisibleText(QPainter& painter, const QRect& rect, const QString& text) {
    const QFontMetrics metrics(painter.font());
    int x = rect.left();
    qsizetype runStart = 0;
    // Leaves runStart alone: the caller moves it past the symbol that ended the run.
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart) {
            const QString run = text.mid(runStart, end - runStart);
            painter.drawText(QRect(x, rect.top(), rect.right() - x + 1, rect.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, run);
            x += metrics.horizontalAdvance(run);
        }
    };
    for (qsizetype i = 0; i < text.size() && x <= rect.right(); ++i) {
        if (const char* mnemonic = mnemonicFor(text[i].unicode())) {
            flushRun(i);
            x += drawMnemonic(painter, rect, x, mnemonic);
            runStart = i + 1;
        }
    }
    if (x <= rect.right()) {
        flushRun(text.size());
    }
}

}  // namespace vcl
