/*
 * Offers a line of text as its raw bytes, and also as UTF-8 if the user's decoder finds them
 * valid.
 */
#include "LineMimeData.h"

#include "vcl/TextDecoder.h"
#include "vcl/VisibleText.h"

namespace vcl {

LineMimeData::LineMimeData(std::string_view line) : text_(FromAnsi(line)) {
    setData(QStringLiteral("text/plain"), QByteArray(line.data(), qsizetype(line.size())));
    if (TextDecoder::UserDefault().IsValid(line)) {
        setData(QStringLiteral("text/plain;charset=utf-8"), text_.toUtf8());
    }
}

// Without this, Qt would decode the raw bytes by its own rules instead of returning the text from
// FromAnsi.
QVariant LineMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (type.id() == QMetaType::QString && mimeType == QLatin1String("text/plain")) {
        return text_;
    }
    return QMimeData::retrieveData(mimeType, type);
}

}  // namespace vcl
