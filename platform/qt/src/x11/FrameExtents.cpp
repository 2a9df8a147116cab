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
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The window manager answers from its own event loop; a busy machine may take a while. It
// usually answers within a fraction of a millisecond, so the property is read again soon.
constexpr auto kAnswerWait = std::chrono::milliseconds(250);
constexpr auto kPollInterval = std::chrono::microseconds(100);

// What the request needs to know, asked for at once so that the server answers in one round.
struct RequestNames {
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t request = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
};

RequestNames askNames(xcb_connection_t* connection, xcb_window_t window) {
    const auto intern = [connection](std::string_view name) {
        return xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data());
    };
    const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(connection, window);
    const xcb_intern_atom_cookie_t cookies[] = {intern("_NET_REQUEST_FRAME_EXTENTS"),
                                                intern("_NET_SUPPORTED"),
                                                intern("_NET_FRAME_EXTENTS")};
    RequestNames names;
    if (const Reply<xcb_get_geometry_reply_t> reply(
            xcb_get_geometry_reply(connection, geometry, nullptr));
        reply) {
        names.root = reply->root;
    }
    xcb_atom_t* atoms[] = {&names.request, &names.supported, &names.extents};
    for (std::size_t i = 0; i < std::size(cookies); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        *atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return names;
}

bool offeredByWindowManager(xcb_connection_t* connection, const RequestNames& names) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, names.root, names.supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto* end = atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t);
    return std::find(atoms, end, names.request) != end;
}

// _NET_FRAME_EXTENTS holds left, right, top and bottom.
std::optional<QMargins> readExtents(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t extents) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

void sendRequest(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                 xcb_atom_t request) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// The answer arrives as a property change that Qt's own event queue takes, so the property is
// read until it is there.
std::optional<QMargins> awaitExtents(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t extents) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    do {
        if (auto margins = readExtents(connection, window, extents)) {
            return margins;
        }
        std::this_thread::sleep_for(kPollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

QMargins inDeviceIndependentPixels(const QMargins& margins, qreal ratio) {
    return QMargins(qRound(margins.left() / ratio), qRound(margins.top() / ratio),
                    qRound(margins.right() / ratio), qRound(margins.bottom() / ratio));
}

xcb_connection_t* x11Connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The early question: an unmapped window of the program's own, of the ordinary kind, whose
// frame the window manager is asked for.
struct FrameProbe {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    RequestNames names;
    bool asked = false;
};

FrameProbe& Probe() {
    static FrameProbe probe;
    return probe;
}

void makeProbeWindow(FrameProbe& probe) {
    xcb_connection_t* connection = probe.connection;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    probe.window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe.window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto intern = [connection](std::string_view name) {
        return xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data());
    };
    const xcb_intern_atom_cookie_t typeCookie = intern("_NET_WM_WINDOW_TYPE");
    const xcb_intern_atom_cookie_t normalCookie = intern("_NET_WM_WINDOW_TYPE_NORMAL");
    const Reply<xcb_intern_atom_reply_t> typeReply(
        xcb_intern_atom_reply(connection, typeCookie, nullptr));
    const Reply<xcb_intern_atom_reply_t> normalReply(
        xcb_intern_atom_reply(connection, normalCookie, nullptr));
    const xcb_atom_t type = typeReply ? typeReply->atom : xcb_atom_t(XCB_ATOM_NONE);
    const xcb_atom_t normal = normalReply ? normalReply->atom : xcb_atom_t(XCB_ATOM_NONE);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, probe.window, type, XCB_ATOM_ATOM, 32, 1,
                        &normal);
    probe.names = askNames(connection, probe.window);
}

void forgetProbe(FrameProbe& probe) {
    if (probe.window != XCB_WINDOW_NONE) {
        xcb_destroy_window(probe.connection, probe.window);
        xcb_flush(probe.connection);
        probe.window = XCB_WINDOW_NONE;
    }
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    const Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

}  // namespace

void AskFrameOfOrdinaryWindows() {
    FrameProbe& probe = Probe();
    if (probe.asked || (probe.connection = x11Connection()) == nullptr) {
        return;
    }
    probe.asked = true;
    makeProbeWindow(probe);
    if (probe.names.request == XCB_ATOM_NONE || probe.names.extents == XCB_ATOM_NONE) {
        forgetProbe(probe);
        return;
    }
    // A manager that does not offer the estimate takes the message as nothing.
    sendRequest(probe.connection, probe.names.root, probe.window, probe.names.request);
}

std::optional<QMargins> FrameOfOrdinaryWindow(const QWindow& window) {
    FrameProbe& probe = Probe();
    if (probe.window == XCB_WINDOW_NONE || window.handle() == nullptr ||
        probe.connection != x11Connection() ||
        rootOf(probe.connection, xcb_window_t(window.winId())) != probe.names.root) {
        forgetProbe(probe);
        return EstimatedFrameExtents(window);
    }
    std::optional<QMargins> margins;
    if (offeredByWindowManager(probe.connection, probe.names)) {
        margins = awaitExtents(probe.connection, probe.window, probe.names.extents);
    }
    forgetProbe(probe);
    if (!margins) {
        return std::nullopt;
    }
    return inDeviceIndependentPixels(*margins, window.devicePixelRatio());
}

std::optional<QMargins> EstimatedFrameExtents(const QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || window.handle() == nullptr) {
        return std::nullopt;
    }
    const auto id = xcb_window_t(window.winId());
    const RequestNames names = askNames(connection, id);
    if (names.root == XCB_WINDOW_NONE || names.request == XCB_ATOM_NONE ||
        names.extents == XCB_ATOM_NONE || !offeredByWindowManager(connection, names)) {
        return std::nullopt;
    }
    sendRequest(connection, names.root, id, names.request);
    const std::optional<QMargins> margins = awaitExtents(connection, id, names.extents);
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

void AskFrameOfOrdinaryWindows() {}

std::optional<QMargins> FrameOfOrdinaryWindow(const QWindow&) {
    return std::nullopt;
}

#endif

}  // namespace vcl
