#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

#include <optional>

class QScreen;
class QWindow;

namespace vcl {

// What the window system makes of the bounds of a top-level window, whatever a program asks.

// False where the platform lets no window choose its place (Wayland).
bool WindowsCanBePlaced();

// The lowest and the highest coordinate that the window system holds for a window's position:
// 16 bits on X11, the toolkit's own range of widget coordinates elsewhere.
struct CoordinateRange {
    int lowest;
    int highest;
};
CoordinateRange PositionRange();

// The largest outer size of a top-level window, its frame included: that of all the screens
// together, no more than the position range holds. The toolkit's own largest widget when there
// is no screen.
QSize LargestWindowSize();

// Where the window manager is expected to put a new window whose outer frame has that size:
// centred on the work area of screen, with its top-left corner on the work area when the frame
// is larger. The origin without a screen.
QPoint DefaultFramePlace(const QScreen* screen, QSize frame);

// The frame that the toolkit reports around window, a top-level window. Nothing while it
// reports none, or one with a negative side: a frame the window manager is still building, seen
// half done.
std::optional<QMargins> ToolkitFrame(const QWindow& window);

// The frame that the window system has given window, a top-level window: where the window
// manager announces frames (X11), the one it announces once window is on the screen; elsewhere
// the toolkit's (ToolkitFrame). Nothing while it is not known.
std::optional<QMargins> DrawnFrame(const QWindow& window);

}  // namespace vcl
