#pragma once

#include <QChar>
#include <QStringView>

namespace vcl {

// The character that begins at text[i]: a surrogate pair as its one code point, a lone
// surrogate as itself. i must be within text.
inline char32_t CodePointAt(QStringView text, qsizetype i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    return text[i].unicode();
}

// How many UTF-16 code units the character c takes.
inline qsizetype Utf16Length(char32_t c) {
    return QChar::requiresSurrogates(c) ? 2 : 1;
}

}  // namespace vcl
