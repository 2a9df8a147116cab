/*
 * Asks the X11 window manager how wide a frame it will put round a window. The request goes out as
 * a client message to the root window, and the answer is polled for as a property on the window
 * itself, which can block the calling thread for about a quarter of a second. Each failure on the
 * way, and a build without XCB, gives no value, so callers need a fallback.
 */
#include "FrameExtents.h"

#include <QGuiApplication>
#include <QWindow>

#ifdef TARVIK_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>
#endif

namespace vcl {

#ifdef TARVIK_HAVE_XCB

namespace {

// xcb hands out replies that the caller frees.
struct FreeReply {
    // The replies come from malloc, so delete would be wrong; unique_ptr does not call this for a
    // null reply.
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The window manager answers from its own event loop; a busy machine may take a while.
constexpr auto kAnswerWait = std::chrono::milliseconds(250);
constexpr auto kPollInterval = std::chrono::milliseconds(1);

// The 0 asks the server to create a missing atom, so XCB_ATOM_NONE comes back only when the
// request fails. Each call waits for a round trip to the server.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The root of the screen the window is on, which both the _NET_SUPPORTED lookup and the request
// need.
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    const Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Checked before asking, since a window manager that does not know the request would never answer
// and cost the whole of kAnswerWait. The 4096 counts 32-bit units, so at most that many atoms are
// read.
bool offeredByWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t supported = internAtom(connection, "_NET_SUPPORTED");
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 40 bytes are 10 atoms.
    const auto* end = atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t);
    return std::find(atoms, end, request) != end;
}

// _NET_FRAME_EXTENTS holds left, right, top and bottom.
std::optional<QMargins> readExtents(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t extents) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // A property not set yet has format 0 and ends here too, which awaitExtents takes as "not
    // yet". Four 32-bit values make the 16 bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, so the middle two change places: 4, 6, 30, 8 in the
    // property become left 4, top 30, right 6, bottom 8.
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

void sendRequest(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                 xcb_atom_t request) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    // Window managers select these substructure events on the root window, which is how a message
    // sent there reaches them.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers its output; this sends the request before the waiting begins.
    xcb_flush(connection);
}

// The answer arrives as a property change that Qt's own event queue takes, so the property is
// read until it is there.
std::optional<QMargins> awaitExtents(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    // The property is read at least once, and extents already on the window are returned without a
    // sleep.
    do {
        if (auto margins = readExtents(connection, window, extents)) {
            return margins;
        }
        std::this_thread::sleep_for(kPollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// X11 counts device pixels, Qt's geometry does not: at a ratio of 1.5 a top of 37 becomes 24.67,
// rounded to 25.
QMargins inDeviceIndependentPixels(const QMargins& margins, qreal ratio) {
    return QMargins(qRound(margins.left() / ratio), qRound(margins.top() / ratio),
                    qRound(margins.right() / ratio), qRound(margins.bottom() / ratio));
}

}  // namespace

std::optional<QMargins> EstimatedFrameExtents(const QWindow& window) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The handle is tested before winId() is called, because winId() would create the native
    // window if there were none.
    if (x11 == nullptr || window.handle() == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    const xcb_window_t root = rootOf(connection, id);
    const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // The root and the atom are checked first, as offeredByWindowManager needs both to be real.
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE ||
        !offeredByWindowManager(connection, root, request)) {
        return std::nullopt;
    }
    sendRequest(connection, root, id, request);
    const std::optional<QMargins> margins = awaitExtents(connection, id);
    if (!margins) {
        return std::nullopt;
    }
    return inDeviceIndependentPixels(*margins, window.devicePixelRatio());
}

#else

// Elsewhere the toolkit knows the frame before the window is shown, or no window has one.
std::optional<QMargins> EstimatedFrameExtents(const QWindow&) {
    return std::nullopt;
}

#endif

}  // namespace vcl
