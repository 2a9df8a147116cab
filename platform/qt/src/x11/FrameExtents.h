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

// Asks the window manager, once per program and without waiting, for the frame of an ordinary
// top-level window, through an unmapped window of its own: the answer comes in while the first
// form is being built. Does nothing off X11 or after the first call.
void AskFrameOfOrdinaryWindows();

// The frame that window, an ordinary top-level window, will get: the answer to the early
// question, waited for if it is not in yet; EstimatedFrameExtents(window) when no question was
// asked, it was asked on another screen, or it was already answered for an earlier window.
std::optional<QMargins> FrameOfOrdinaryWindow(const QWindow& window);

}  // namespace vcl
