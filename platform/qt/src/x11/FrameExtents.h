#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>

#include <functional>
#include <optional>

class QWidget;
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

// Whether the window manager announces on each window the frame it gives it (EWMH: it lists
// _NET_FRAME_EXTENTS among what it supports), asked once per program. False off X11 and where
// no window manager says so.
bool FramesAnnounced();

// The frame that the window manager announces on window now (_NET_FRAME_EXTENTS), read from the
// X server: once it has framed the window, the frame it gave it; before, the estimate it was
// asked for, if any. Nothing off X11, without a native window, while it announces none, or
// where a side is beyond the coordinates that X11 holds.
std::optional<QMargins> AnnouncedFrame(const QWindow& window);

// Calls changed from the event loop after each change of the frame that the window manager
// announces on window, a form: set anew or taken back (a PropertyNotify of _NET_FRAME_EXTENTS),
// for as long as the watch lives. Never calls it off X11. Window must outlive the watch.
class AnnouncedFrameWatch : public QAbstractNativeEventFilter {
public:
    AnnouncedFrameWatch(QWidget& window, std::function<void()> changed);
    AnnouncedFrameWatch(const AnnouncedFrameWatch&) = delete;
    AnnouncedFrameWatch& operator=(const AnnouncedFrameWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    std::function<void()> changed_;
};

}  // namespace vcl
