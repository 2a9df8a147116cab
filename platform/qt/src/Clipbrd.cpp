/*
 * Puts 8-bit text on the clipboard. A build with XCB hands it to the X11 clipboard object when
 * there is one; otherwise Qt's clipboard gets the raw bytes and, when they decode, a UTF-8 form
 * beside them.
 */
#include "vcl/Clipbrd.h"

#include "vcl/TextDecoder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#ifdef TARVIK_HAVE_XCB
#include "X11Clipboard.h"
#include "X11TextForms.h"
#endif

namespace vcl {

namespace {

// Elsewhere the toolkit's clipboard carries the two forms.
void setToolkitClipboard(std::string_view text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), QByteArray(text.data(), qsizetype(text.size())));
    const TextDecoder& decoder = TextDecoder::UserDefault();
    // Bytes that do not decode go out as text/plain alone.
    if (decoder.IsValid(text)) {
        const std::u16string decoded = decoder.Decode(text);
        data->setData(QStringLiteral("text/plain;charset=utf-8"),
                      QString::fromStdU16String(decoded).toUtf8());
    }
    // The clipboard takes ownership of data here.
    clipboard->setMimeData(data);
}

}  // namespace

void SetClipboardText(std::string_view text) {
#ifdef TARVIK_HAVE_XCB
    if (X11Clipboard* x11 = X11Clipboard::Instance()) {
        x11->Offer(TextForms(text));
        return;
    }
#endif
    setToolkitClipboard(text);
}

}  // namespace vcl
