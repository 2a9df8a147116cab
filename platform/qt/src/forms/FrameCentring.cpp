/*
 * Centres a window by its frame, first with a guess and then, if need be, with the frame really
 * drawn. The caller keeps the guess from ExpectedFrame in an optional, which
 * CheckFrameAtFirstPaint compares with the drawn frame and empties. Null margins stand for a frame
 * not known.
 */
#include "FrameCentring.h"

#include "WindowSystem.h"
#include "x11/FrameExtents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace vcl {
namespace {

QMargins drawnFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? DrawnFrame(*handle).value_or(QMargins()) : QMargins();
}

// Where the window manager announces nothing, another window that it framed is the best guess.
QMargins frameOfAnotherWindow() {
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        const std::optional<QMargins> frame = DrawnFrame(*window);
        if (window->isVisible() && frame && !frame->isNull()) {
            return *frame;
        }
    }
    return {};
}

}  // namespace

QMargins ExpectedFrame(const QWidget& window) {
    if (const QMargins drawn = drawnFrame(window); !drawn.isNull()) {
        return drawn;
    }
    const QWindow* handle = window.windowHandle();
    const std::optional<QMargins> announced =
        handle != nullptr ? EstimatedFrameExtents(*handle) : std::nullopt;
    // An announced frame counts even when its margins are all 0; other windows are looked at only
    // where there is no announcement.
    return announced ? *announced : frameOfAnotherWindow();
}

void CentreOnScreen(QWidget& window, const QMargins& frame) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    // A 400 x 200 window with margins 5, 30, 5, 5 (left, top, right, bottom) measures 410 x 235;
    // on a 1920 x 1080 screen at 0, 0 its corner is 755, 422 and its client area starts at 760,
    // 452.
    const QSize outer = window.size().grownBy(frame);
    const QPoint corner(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                        area.top() + std::max(0, (area.height() - outer.height()) / 2));
    window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window.size()));
}

void CheckFrameAtFirstPaint(QWidget& window, std::optional<QMargins>& expected,
                            std::function<void(const QMargins&)> centreAgain) {
    if (!expected) {
        return;
    }
    const QMargins drawn = drawnFrame(window);
    const bool redrawn = !drawn.isNull() && drawn != *expected;
    // Emptied whatever the outcome, so later paints return at once.
    expected.reset();
    if (redrawn) {
        // The window is the timer's context, so the call is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, &window,
                           [centreAgain = std::move(centreAgain), drawn] { centreAgain(drawn); });
    }
}

}  // namespace vcl
