#include "vcl/Clipbrd.h"

#include "LineMimeData.h"

#include <QClipboard>
#include <QGuiApplication>

#ifdef TARVIK_HAVE_XCB
#include "x11/X11Clipboard.h"
#include "x11/X11TextForms.h"
#endif

namespace vcl {

namespace {

// Elsewhere the toolkit's clipboard carries the line.
void setToolkitClipboard(std::string_view text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    clipboard->setMimeData(new LineMimeData(text));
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
