#pragma once

#include <QMargins>

#include <optional>

class QWindow;

namespace vcl {

// The frame that the window manager says it will put around window once it is mapped, asked
// for while window is not yet on the screen (EWMH _NET_REQUEST_FRAME_EXTENTS). Nothing on a
// platform other than X11, when window has no native window yet, when the window manager does
// not offer the estimate, or when it does not answer within a fraction of a second.
std::optional<QMargins> EstimatedFrameExtents(const QWindow& window);

}  // namespace vcl
