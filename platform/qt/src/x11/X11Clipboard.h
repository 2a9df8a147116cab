#pragma once

#include "X11Atoms.h"
#include "X11IncrTransfers.h"
#include "X11TextForms.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

#include <memory>
#include <vector>

class QEventLoop;

namespace vcl {

// The CLIPBOARD selection of the X11 display, held by a window of its own and answered here
// rather than by the toolkit, which has one text form for UTF8_STRING, STRING and TEXT alike.
// Every request for it is answered: TARGETS, TIMESTAMP, MULTIPLE and each form of the line,
// in pieces (INCR) where a form is larger than one request. Another client that takes the
// selection ends the offer. When the program ends while the line is on the clipboard, a
// clipboard manager, where the desktop runs one, is asked to keep it; without one, the line
// goes with the program, as it does with every X11 program.
class X11Clipboard final : public QObject, public QAbstractNativeEventFilter {
public:
    // The clipboard of the program's X11 connection, made at the first call and owned by the
    // application object; nullptr when the program is not on X11. Its window lives as long as
    // the connection.
    static X11Clipboard* Instance();

    // Offers forms as the clipboard's content from the next turn of the event loop, once the
    // server has told the time; until then the clipboard keeps what it held. Nothing is
    // reported when the server gives the selection to another client instead.
    void Offer(std::vector<SelectionForm> forms);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    using Forms = std::vector<SelectionForm>;

    explicit X11Clipboard(xcb_connection_t* connection);

    bool handle(const xcb_generic_event_t& event);
    bool handleProperty(const xcb_property_notify_event_t& event);
    bool handleRequest(const xcb_selection_request_event_t& request);
    bool handleClear(const xcb_selection_clear_event_t& clear);
    bool handleNotify(const xcb_selection_notify_event_t& notify);

    void claim(xcb_timestamp_t time);
    bool mayAnswer(const xcb_selection_request_event_t& request) const;
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property);
    bool send(xcb_window_t requestor, xcb_atom_t property, const SelectionForm& form);
    std::vector<xcb_atom_t> offeredTargets() const;
    bool isOwnWindow(xcb_window_t window) const;
    void handOver();

    xcb_connection_t* connection_;
    const X11Atoms& atoms_;
    xcb_window_t window_;
    IncrTransfers transfers_;
    std::shared_ptr<const Forms> pending_;  // waiting for the server's time
    std::shared_ptr<const Forms> owned_;    // on the clipboard
    xcb_timestamp_t ownedSince_ = XCB_CURRENT_TIME;
    QEventLoop* handOverLoop_ = nullptr;
};

}  // namespace vcl
