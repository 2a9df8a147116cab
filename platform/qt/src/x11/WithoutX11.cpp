#include "FrameExtents.h"
#include "LineOnClipboard.h"

// Where the program is built without X11, the toolkit knows the frame before a window is shown,
// or no window has one, and its clipboard carries the line.

namespace vcl {

std::optional<QMargins> EstimatedFrameExtents(const QWindow&) {
    return std::nullopt;
}

void AskFrameOfOrdinaryWindows() {}

std::optional<QMargins> FrameOfOrdinaryWindow(const QWindow&) {
    return std::nullopt;
}

bool OfferLineOnX11Clipboard(std::string_view) {
    return false;
}

}  // namespace vcl
