#include "vcl/VisibleText.h"

namespace vcl {
namespace {

char16_t visibleFor(char16_t c) {
    if (c < 0x20) {
        return char16_t(kSymbolForNull + c);
    }
    if (c == 0x7F) {
        return kSymbolForDelete;
    }
    // C1 controls and the Unicode line and paragraph separators would also break or hide text.
    if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
        return kSymbolForOtherControl;
    }
    return c;
}

}  // namespace

QString VisibleText(std::string_view bytes) {
    QString text = QString::fromLocal8Bit(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    for (QChar& c : text) {
        c = QChar(visibleFor(c.unicode()));
    }
    return text;
}

}  // namespace vcl
