#include "vcl/Clipbrd.h"

#include "vcl/TextDecoder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vcl {

void SetClipboardText(std::string_view text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), QByteArray(text.data(), qsizetype(text.size())));
    const TextDecoder& decoder = TextDecoder::UserDefault();
    if (decoder.IsValid(text)) {
        const std::u16string decoded = decoder.Decode(text);
        data->setData(QStringLiteral("text/plain;charset=utf-8"),
                      QString::fromStdU16String(decoded).toUtf8());
    }
    clipboard->setMimeData(data);
}

}  // namespace vcl
