/*
 * Answers what the running platform allows for a top-level window's place, size and frame, from
 * the Qt platform name, the screens and the window itself. LargestWindowSize builds on
 * PositionRange, and DrawnFrame falls back on ToolkitFrame.
 */
#include "WindowSystem.h"

#include "x11/FrameExtents.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vcl {

bool WindowsCanBePlaced() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// X11 keeps 16-bit coordinates, and Qt's X11 platform sends no more than 32767 either way.
CoordinateRange PositionRange() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return {-32767, 32767};
    }
    return {-QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
}

QSize LargestWindowSize() {
    QRect screens;
    // The union spans the whole desktop: 1920x1080 with 1280x1024 to its right gives 3200x1080.
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens |= screen->geometry();
    }
    const int highest = PositionRange().highest;
    const QSize largest =
        screens.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : screens.size();
    return largest.boundedTo(QSize(highest, highest));
}

QPoint DefaultFramePlace(const QScreen* screen, QSize frame) {
    if (screen == nullptr) {
        return {};
    }
    const QRect area = screen->availableGeometry();
    // In a room of 1920 from 0, a length of 800 starts at 560; one of 2000 would give -40, which
    // max() turns into 0.
    const auto centred = [](int start, int room, int length) {
        return start + std::max(0, (room - length) / 2);
    };
    return {centred(area.left(), area.width(), frame.width()),
            centred(area.top(), area.height(), frame.height())};
}

std::optional<QMargins> ToolkitFrame(const QWindow& window) {
    const QMargins frame = window.frameMargins();
    const bool whole =
        frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    // isNull() means that all four sides are 0; a frame with just some sides at 0 counts.
    if (frame.isNull() || !whole) {
        return std::nullopt;
    }
    return frame;
}

std::optional<QMargins> DrawnFrame(const QWindow& window) {
    if (FramesAnnounced()) {
        return window.isExposed() ? AnnouncedFrame(window) : std::nullopt;
    }
    return ToolkitFrame(window);
}

}  // namespace vcl
