#pragma once

#include <QTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

namespace vcl {

// Hands a selection's data larger than one X request to its requestor in pieces, as the ICCCM's
// INCR protocol asks: the property first says INCR and the size, then each time the requestor
// deletes it the next piece follows, and an empty piece ends the transfer. A requestor that
// takes no piece for some seconds is given up on. Several transfers may run at once.
class IncrTransfers {
public:
    IncrTransfers(xcb_connection_t* connection, xcb_atom_t incr);

    // The largest piece one request carries: the server's core request limit less the
    // request's own header. Data above it goes in pieces.
    std::size_t PieceSize() const { return pieceSize_; }

    // Starts handing bytes to property of requestor, typed type; owner keeps the bytes alive
    // until the transfer ends. The requestor is told INCR at once; the caller then sends it
    // the SelectionNotify.
    void Start(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
               std::shared_ptr<const void> owner, std::string_view bytes);

    // Sends the next piece when event is a requestor deleting the property of a transfer;
    // true when the event belonged to one.
    bool Advance(const xcb_property_notify_event_t& event);

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        std::shared_ptr<const void> owner;
        std::string_view rest;
        std::chrono::steady_clock::time_point deadline;
    };

    // Sends the next piece, or the empty one; false once the empty one is sent.
    bool sendNextPiece(Transfer& transfer);
    void forget(std::vector<Transfer>::iterator transfer);
    void dropExpired();
    void watchRequestor(xcb_window_t requestor, bool on);

    xcb_connection_t* connection_;
    xcb_atom_t incr_;
    std::size_t pieceSize_;
    std::vector<Transfer> transfers_;
    QTimer expiry_;
};

}  // namespace vcl
