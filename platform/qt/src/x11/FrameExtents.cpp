#include "FrameExtents.h"

#include "X11Atoms.h"
#include "Xcb.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace vcl {
namespace {

// The window manager answers from its own event loop; a busy machine may take a while. It
// usually answers within a fraction of a millisecond, so the property is read again soon.
constexpr auto kAnswerWait = std::chrono::milliseconds(250);
constexpr auto kPollInterval = std::chrono::microseconds(100);
constexpr uint32_t kLargestSide = 32767;

// A window whose frame the window manager is asked for (EWMH _NET_REQUEST_FRAME_EXTENTS), and
// the root window of its screen, where the window manager listens.
struct FrameQuestion {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_window_t root = XCB_WINDOW_NONE;
};

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply =
        AwaitReply(xcb_get_geometry_reply, connection, xcb_get_geometry(connection, window));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t defaultRoot(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// What the window manager supports (EWMH _NET_SUPPORTED), read once per program.
bool supportedByWindowManager(xcb_connection_t* connection, xcb_atom_t feature) {
    static const std::vector<xcb_atom_t> supported = [connection] {
        const auto reply = AwaitReply(
            xcb_get_property_reply, connection,
            xcb_get_property(connection, 0, defaultRoot(connection),
                             X11Atoms::Of(connection).netSupported, XCB_ATOM_ATOM, 0, 4096));
        if (!reply || reply->format != 32) {
            return std::vector<xcb_atom_t>();
        }
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        return std::vector<xcb_atom_t>(
            atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t));
    }();
    return feature != XCB_ATOM_NONE &&
           std::find(supported.begin(), supported.end(), feature) != supported.end();
}

bool offeredByWindowManager(const FrameQuestion& question) {
    return supportedByWindowManager(question.connection,
                                    X11Atoms::Of(question.connection).netRequestFrameExtents);
}

// Without waiting; a window manager that does not offer the estimate takes it as nothing.
void ask(const FrameQuestion& question) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = question.window;
    message.type = X11Atoms::Of(question.connection).netRequestFrameExtents;
    xcb_send_event(question.connection, 0, question.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(question.connection);
}

// _NET_FRAME_EXTENTS holds left, right, top and bottom; no side of a frame on the screen is
// wider than X11's coordinates reach.
std::optional<QMargins> readExtents(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t extents = X11Atoms::Of(connection).netFrameExtents;
    const auto reply =
        AwaitReply(xcb_get_property_reply, connection,
                   xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    if (std::any_of(value, value + 4, [](uint32_t side) { return side > kLargestSide; })) {
        return std::nullopt;
    }
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

QMargins inDeviceIndependentPixels(const QMargins& margins, qreal ratio) {
    return QMargins(qRound(margins.left() / ratio), qRound(margins.top() / ratio),
                    qRound(margins.right() / ratio), qRound(margins.bottom() / ratio));
}

// The answer arrives as a property change that Qt's own event queue takes, so the property is
// read until it is there.
std::optional<QMargins> awaitAnswer(const FrameQuestion& question, qreal ratio) {
    if (!offeredByWindowManager(question)) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    do {
        if (const std::optional<QMargins> margins =
                readExtents(question.connection, question.window)) {
            return inDeviceIndependentPixels(*margins, ratio);
        }
        std::this_thread::sleep_for(kPollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// The early question, asked through an unmapped window of the program's own, of the ordinary
// kind; no window once it is answered or given up.
FrameQuestion probe;
bool probeAsked = false;

xcb_window_t makeOrdinaryWindow(xcb_connection_t* connection, xcb_window_t root) {
    const X11Atoms& atoms = X11Atoms::Of(connection);
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.netWmWindowType,
                        XCB_ATOM_ATOM, 32, 1, &atoms.netWmWindowTypeNormal);
    return window;
}

// The window goes with the connection it was made on, which may be gone.
void forgetProbe() {
    if (probe.window != XCB_WINDOW_NONE && probe.connection == X11Connection()) {
        xcb_destroy_window(probe.connection, probe.window);
        xcb_flush(probe.connection);
    }
    probe = {};
}

}  // namespace

void AskFrameOfOrdinaryWindows() {
    xcb_connection_t* connection = X11Connection();
    if (probeAsked || connection == nullptr) {
        return;
    }
    probeAsked = true;
    const xcb_window_t root = defaultRoot(connection);
    probe = {connection, makeOrdinaryWindow(connection, root), root};
    ask(probe);
}

std::optional<QMargins> FrameOfOrdinaryWindow(const QWindow& window) {
    if (probe.window == XCB_WINDOW_NONE || window.handle() == nullptr ||
        probe.connection != X11Connection() ||
        rootOf(probe.connection, xcb_window_t(window.winId())) != probe.root) {
        forgetProbe();
        return EstimatedFrameExtents(window);
    }
    const std::optional<QMargins> margins = awaitAnswer(probe, window.devicePixelRatio());
    forgetProbe();
    return margins;
}

std::optional<QMargins> EstimatedFrameExtents(const QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || window.handle() == nullptr) {
        return std::nullopt;
    }
    const auto id = xcb_window_t(window.winId());
    const FrameQuestion question{connection, id, rootOf(connection, id)};
    if (question.root == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    ask(question);
    return awaitAnswer(question, window.devicePixelRatio());
}

bool FramesAnnounced() {
    xcb_connection_t* connection = X11Connection();
    return connection != nullptr &&
           supportedByWindowManager(connection, X11Atoms::Of(connection).netFrameExtents);
}

std::optional<QMargins> AnnouncedFrame(const QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || window.handle() == nullptr) {
        return std::nullopt;
    }
    const std::optional<QMargins> margins = readExtents(connection, xcb_window_t(window.winId()));
    if (!margins) {
        return std::nullopt;
    }
    return inDeviceIndependentPixels(*margins, window.devicePixelRatio());
}

AnnouncedFrameWatch::AnnouncedFrameWatch(QWidget& window, std::function<void()> changed)
    : window_(window), changed_(std::move(changed)) {
    if (X11Connection() != nullptr) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

// The event goes on to the toolkit, and the form hears of it once the toolkit has handled it.
bool AnnouncedFrameWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* connection = X11Connection();
    if (connection != nullptr && change->atom == X11Atoms::Of(connection).netFrameExtents &&
        window_.internalWinId() != 0 && change->window == xcb_window_t(window_.internalWinId())) {
        QMetaObject::invokeMethod(&window_, changed_, Qt::QueuedConnection);
    }
    return false;
}

}  // namespace vcl
