#pragma once

#include <QPoint>
#include <QSize>

class QScreen;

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

}  // namespace vcl
