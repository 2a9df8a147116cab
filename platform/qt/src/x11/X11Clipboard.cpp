#include "X11Clipboard.h"

#include "LineOnClipboard.h"
#include "Xcb.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vcl {
namespace {

// How long the program, as it ends, waits for a clipboard manager to take the line.
constexpr auto kHandOverWait = std::chrono::seconds(5);
// Requests that carry their header, and a length word where the request is big.
constexpr std::size_t kBigRequestHeader = 28;

xcb_window_t makeOwnerWindow(xcb_connection_t* connection) {
    const xcb_window_t window = xcb_generate_id(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, 0, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    return window;
}

xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    const auto reply = AwaitReply(xcb_get_selection_owner_reply, connection,
                                  xcb_get_selection_owner(connection, selection));
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

void notify(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
            xcb_atom_t property) {
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    // xcb_send_event takes the 32 bytes of a core event.
    char wire[32] = {};
    std::memcpy(wire, &event, sizeof event);
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, wire);
}

}  // namespace

bool OfferLineOnX11Clipboard(std::string_view line) {
    X11Clipboard* clipboard = X11Clipboard::Instance();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->Offer(TextForms(line));
    return true;
}

X11Clipboard* X11Clipboard::Instance() {
    static X11Clipboard* instance = [] {
        xcb_connection_t* connection = X11Connection();
        return connection != nullptr ? new X11Clipboard(connection) : nullptr;
    }();
    return instance;
}

X11Clipboard::X11Clipboard(xcb_connection_t* connection)
    : QObject(qGuiApp),
      connection_(connection),
      atoms_(X11Atoms::Of(connection)),
      window_(makeOwnerWindow(connection)),
      transfers_(connection, atoms_.incr) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &X11Clipboard::handOver);
}

void X11Clipboard::Offer(std::vector<SelectionForm> forms) {
    pending_ = std::make_shared<const Forms>(std::move(forms));
    // An empty change of a property of our own makes the server tell its time, which the
    // claim must carry: the ICCCM does not allow CurrentTime.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, atoms_.timeProbe,
                        XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(connection_);
}

bool X11Clipboard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    return eventType == "xcb_generic_event_t" &&
           handle(*static_cast<const xcb_generic_event_t*>(message));
}

bool X11Clipboard::handle(const xcb_generic_event_t& event) {
    switch (event.response_type & ~0x80) {
        case XCB_PROPERTY_NOTIFY:
            return handleProperty(reinterpret_cast<const xcb_property_notify_event_t&>(event));
        case XCB_SELECTION_REQUEST:
            return handleRequest(reinterpret_cast<const xcb_selection_request_event_t&>(event));
        case XCB_SELECTION_CLEAR:
            return handleClear(reinterpret_cast<const xcb_selection_clear_event_t&>(event));
        case XCB_SELECTION_NOTIFY:
            return handleNotify(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
        default:
            return false;
    }
}

bool X11Clipboard::handleProperty(const xcb_property_notify_event_t& event) {
    if (event.window == window_) {
        if (event.atom == atoms_.timeProbe && event.state == XCB_PROPERTY_NEW_VALUE) {
            claim(event.time);
        }
        return true;
    }
    return transfers_.Advance(event);
}

void X11Clipboard::claim(xcb_timestamp_t time) {
    if (!pending_) {
        return;
    }
    xcb_set_selection_owner(connection_, window_, atoms_.clipboard, time);
    if (selectionOwner(connection_, atoms_.clipboard) == window_) {
        owned_ = std::move(pending_);
        ownedSince_ = time;
    }
    pending_.reset();
}

bool X11Clipboard::handleRequest(const xcb_selection_request_event_t& request) {
    if (request.owner != window_) {
        return false;
    }
    // Clients of before the ICCCM name no property: the target is the property then.
    const xcb_atom_t property =
        request.property != XCB_ATOM_NONE ? request.property : request.target;
    bool converted = false;
    if (mayAnswer(request)) {
        converted = request.target == atoms_.multiple
                        ? convertMultiple(request.requestor, request.property)
                        : convert(request.requestor, request.target, property);
    }
    notify(connection_, request, converted ? property : xcb_atom_t(XCB_ATOM_NONE));
    xcb_flush(connection_);
    return true;
}

// Only for the selection this window holds, and not for a moment before it took it.
bool X11Clipboard::mayAnswer(const xcb_selection_request_event_t& request) const {
    return owned_ && request.selection == atoms_.clipboard &&
           (request.time == XCB_CURRENT_TIME || request.time >= ownedSince_);
}

bool X11Clipboard::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
    if (target == atoms_.targets) {
        const std::vector<xcb_atom_t> targets = offeredTargets();
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM,
                            32, uint32_t(targets.size()), targets.data());
        return true;
    }
    if (target == atoms_.timestamp) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property,
                            XCB_ATOM_INTEGER, 32, 1, &ownedSince_);
        return true;
    }
    const auto form = std::find_if(owned_->begin(), owned_->end(),
                                   [&](const SelectionForm& f) { return f.target == target; });
    return form != owned_->end() && send(requestor, property, *form);
}

// MULTIPLE: the property holds pairs of target and property; a pair that cannot be converted
// gets None as its property, and the pairs are written back.
bool X11Clipboard::convertMultiple(xcb_window_t requestor, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) {
        return false;
    }
    const auto reply = AwaitReply(xcb_get_property_reply, connection_,
                                  xcb_get_property(connection_, 0, requestor, property,
                                                   XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4));
    if (!reply || reply->format != 32) {
        return false;
    }
    const auto* value = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    std::vector<xcb_atom_t> pairs(value, value + xcb_get_property_value_length(reply.get()) / 4);
    bool refused = false;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == atoms_.multiple || pairs[i + 1] == XCB_ATOM_NONE ||
            !convert(requestor, pairs[i], pairs[i + 1])) {
            pairs[i + 1] = XCB_ATOM_NONE;
            refused = true;
        }
    }
    if (refused) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, reply->type,
                            32, uint32_t(pairs.size()), pairs.data());
    }
    return true;
}

// In pieces where the form is larger than one request; to this program's own windows (the
// toolkit reading the clipboard) always whole, since the toolkit waits for the whole answer
// before its event loop, which hands out the pieces, runs again.
bool X11Clipboard::send(xcb_window_t requestor, xcb_atom_t property, const SelectionForm& form) {
    const std::size_t size = form.bytes.size();
    if (size > transfers_.PieceSize() && !isOwnWindow(requestor)) {
        transfers_.Start(requestor, property, form.type, owned_, form.bytes);
        return true;
    }
    if (size > std::size_t(xcb_get_maximum_request_length(connection_)) * 4 - kBigRequestHeader) {
        return false;
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, form.type, 8,
                        uint32_t(size), form.bytes.data());
    return true;
}

std::vector<xcb_atom_t> X11Clipboard::offeredTargets() const {
    std::vector<xcb_atom_t> targets{atoms_.targets, atoms_.timestamp, atoms_.multiple};
    for (const SelectionForm& form : *owned_) {
        targets.push_back(form.target);
    }
    return targets;
}

// The server gives each client a range of ids; windows of this program's connection are in it.
bool X11Clipboard::isOwnWindow(xcb_window_t window) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

bool X11Clipboard::handleClear(const xcb_selection_clear_event_t& clear) {
    if (clear.owner != window_) {
        return false;
    }
    if (clear.selection == atoms_.clipboard && clear.time >= ownedSince_) {
        owned_.reset();
    }
    return true;
}

bool X11Clipboard::handleNotify(const xcb_selection_notify_event_t& notify) {
    if (notify.requestor != window_) {
        return false;
    }
    if (notify.selection == atoms_.clipboardManager && handOverLoop_ != nullptr) {
        handOverLoop_->quit();
    }
    return true;
}

// The freedesktop.org clipboard manager protocol: the manager is asked to save the forms, takes
// them from this window as any requestor would, then answers with a SelectionNotify.
void X11Clipboard::handOver() {
    if (!owned_ || selectionOwner(connection_, atoms_.clipboardManager) == XCB_WINDOW_NONE) {
        return;
    }
    std::vector<xcb_atom_t> saved;
    for (const SelectionForm& form : *owned_) {
        saved.push_back(form.target);
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atoms_.saveList, XCB_ATOM_ATOM,
                        32, uint32_t(saved.size()), saved.data());
    xcb_convert_selection(connection_, window_, atoms_.clipboardManager, atoms_.saveTargets,
                          atoms_.saveList, ownedSince_);
    xcb_flush(connection_);
    QEventLoop loop;
    handOverLoop_ = &loop;
    QTimer::singleShot(kHandOverWait, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    handOverLoop_ = nullptr;
}

}  // namespace vcl
