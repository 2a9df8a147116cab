/*
 * Decodes the line once, in the constructor, and answers the toolkit's later queries from the
 * stored bytes and that text. hasFormat(), formats() and retrieveData() share the one test in
 * isHidden(), so what is listed, what is reported and what can be read agree.
 */
#include "LineMimeData.h"

#include "vcl/TextDecoder.h"
#include "vcl/VisibleText.h"

namespace vcl {
namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kUtf8 = QStringLiteral("text/plain;charset=utf-8");

}  // namespace

LineMimeData::LineMimeData(std::string_view line)
    : text_(FromAnsi(line)), isText_(TextDecoder::UserDefault().IsValid(line)) {
    // The size goes along because a string_view need not end in a zero byte.
    setData(kPlain, QByteArray(line.data(), qsizetype(line.size())));
    if (isText_) {
        setData(kUtf8, text_.toUtf8());
    }
}

bool LineMimeData::hasFormat(const QString& mimeType) const {
    return !isHidden(mimeType) && QMimeData::hasFormat(mimeType);
}

QStringList LineMimeData::formats() const {
    QStringList formats = QMimeData::formats();
    formats.removeIf([this](const QString& format) { return isHidden(format); });
    return formats;
}

QVariant LineMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (isHidden(mimeType)) {
        return {};
    }
    if (type.id() == QMetaType::QString && mimeType == kPlain) {
        return text_;
    }
    return QMimeData::retrieveData(mimeType, type);
}

bool LineMimeData::isHidden(const QString& mimeType) const {
    return !isText_ && mimeType == kUtf8;
}

}  // namespace vcl
