#include "vcl/Clipbrd.h"

#include "LineMimeData.h"
#include "x11/LineOnClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vcl {

// Elsewhere than on X11 the toolkit's clipboard carries the line.
void SetClipboardText(std::string_view text) {
    if (OfferLineOnX11Clipboard(text)) {
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setMimeData(new LineMimeData(text));
    }
}

}  // namespace vcl
