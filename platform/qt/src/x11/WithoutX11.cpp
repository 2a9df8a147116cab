#include "FrameExtents.h"
#include "LineOnClipboard.h"

#include <utility>

// Where the program is built without X11, the toolkit knows the frame before a window is shown,
// or no window has one, no window manager announces frames, and the toolkit's clipboard carries
// the line.

namespace vcl {

std::optional<QMargins> EstimatedFrameExtents(const QWindow&) {
    return std::nullopt;
}

void AskFrameOfOrdinaryWindows() {}

std::optional<QMargins> FrameOfOrdinaryWindow(const QWindow&) {
    return std::nullopt;
}

bool FramesAnnounced() {
    return false;
}

std::optional<QMargins> AnnouncedFrame(const QWindow&) {
    return std::nullopt;
}

AnnouncedFrameWatch::AnnouncedFrameWatch(QWidget& window, std::function<void()> changed)
    : window_(window), changed_(std::move(changed)) {}

bool AnnouncedFrameWatch::nativeEventFilter(const QByteArray&, void*, qintptr*) {
    return false;
}

bool OfferLineOnX11Clipboard(std::string_view) {
    return false;
}

}  // namespace vcl
