#include "FrameExtents.h"

#include "X11Atoms.h"
#include "Xcb.h"

#include <QWindow>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vcl {
namespace {

// The window manager answers from its own event loop; a busy machine may take a while. It
// usually answers within a fraction of a millisecond, so the property is read again soon.
constexpr auto kAnswerWait = std::chrono::milliseconds(250);
constexpr auto kPollInterval = std::chrono::microseconds(100);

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

bool offeredByWindowManager(const FrameQuestion& question) {
    const X11Atoms& atoms = X11Atoms::Of(question.connection);
    const auto reply = AwaitReply(xcb_get_property_reply, question.connection,
                                  xcb_get_property(question.connection, 0, question.root,
                                                   atoms.netSupported, XCB_ATOM_ATOM, 0, 4096));
    if (!reply || reply->format != 32 || atoms.netRequestFrameExtents == XCB_ATOM_NONE) {
        return false;
    }
    const auto* supported = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto* end = supported + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t);
    return std::find(supported, end, atoms.netRequestFrameExtents) != end;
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

// _NET_FRAME_EXTENTS holds left, right, top and bottom.
std::optional<QMargins> readExtents(const FrameQuestion& question) {
    const xcb_atom_t extents = X11Atoms::Of(question.connection).netFrameExtents;
    const auto reply = AwaitReply(xcb_get_property_reply, question.connection,
                                  xcb_get_property(question.connection, 0, question.window, extents,
                                                   XCB_ATOM_CARDINAL, 0, 4));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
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
        if (const std::optional<QMargins> margins = readExtents(question)) {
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
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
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

}  // namespace vcl
