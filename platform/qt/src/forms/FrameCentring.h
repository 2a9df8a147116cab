#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

namespace vcl {

// Centring a top-level window with its whole frame, title bar included, on the primary screen.
// The window manager frames a window only once it is on the screen; until then the frame is the
// one expected, and the first paint, once the window is framed and before the user can have
// moved it, tells whether that was the one drawn.

// The frame that window, shown but not yet mapped, is expected to get: the one it has where that
// is known (DrawnFrame), else the one the window manager estimates (X11), else that of another
// window on the screen, else none.
QMargins ExpectedFrame(const QWidget& window);

// Puts window, at its present size, in the middle of the primary screen with frame around it,
// never above or left of the screen: the whole screen, not the part that panels leave, so that a
// box over another shares its centre and a small one never reaches a panel at an edge.
void CentreOnScreen(QWidget& window, const QMargins& frame);

// At a paint of window, which was centred with the frame expected and waits for its first paint
// while expected holds it: ends the wait and, where the window manager drew another frame, calls
// centreAgain with that frame from the event loop.
void CheckFrameAtFirstPaint(QWidget& window, std::optional<QMargins>& expected,
                            std::function<void(const QMargins&)> centreAgain);

}  // namespace vcl
