/*
 * Moves a list of running transfers forward as events and time allow. Start announces a transfer
 * and records it, Advance answers a deletion of its property with the next piece, and a one-second
 * timer drops the ones past their deadline. Finished and expired transfers both leave through
 * forget, which also ends the watching and the timer once nothing needs them.
 */
#include "X11IncrTransfers.h"

#include <algorithm>
#include <cstdint>

namespace vcl {
namespace {

// A requestor on a busy machine may take a while for each piece; one that takes longer has
// gone or given up.
constexpr auto kPieceWait = std::chrono::seconds(5);
constexpr std::size_t kChangePropertyHeader = 24;

}  // namespace

// The server counts its limit in four-byte units: 65535 units are 262140 bytes, which leaves
// 262116 for a piece.
IncrTransfers::IncrTransfers(xcb_connection_t* connection, xcb_atom_t incr)
    : connection_(connection),
      incr_(incr),
      pieceSize_(std::size_t(xcb_get_setup(connection)->maximum_request_length) * 4 -
                 kChangePropertyHeader) {
    expiry_.setInterval(std::chrono::seconds(1));
    expiry_.callOnTimeout([this] { dropExpired(); });
}

void IncrTransfers::Start(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                          std::shared_ptr<const void> owner, std::string_view bytes) {
    // The watch must be on before the requestor can delete the property, or the event that asks
    // for the first piece is missed. These requests are only queued here; the caller flushes.
    watchRequestor(requestor, true);
    // The size is a lower bound for the requestor's buffer; larger sizes say only "large".
    const auto size = uint32_t(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, incr_, 32, 1,
                        &size);
    transfers_.push_back({requestor, property, type, std::move(owner), bytes,
                          std::chrono::steady_clock::now() + kPieceWait});
    expiry_.start();
}

bool IncrTransfers::Advance(const xcb_property_notify_event_t& event) {
    // Our own writes to the property come back as new-value events and must not trigger a piece.
    if (event.state != XCB_PROPERTY_DELETE) {
        return false;
    }
    const auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (transfer == transfers_.end()) {
        return false;
    }
    if (!sendNextPiece(*transfer)) {
        forget(transfer);
    }
    xcb_flush(connection_);
    return true;
}

// With pieces of 262116 bytes, 300000 bytes go out as 262116, 37884 and 0; the third call returns
// false. The deadline is renewed each time, so it limits the wait for one piece, not the whole
// transfer.
bool IncrTransfers::sendNextPiece(Transfer& transfer) {
    const std::string_view piece = transfer.rest.substr(0, pieceSize_);
    transfer.rest.remove_prefix(piece.size());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                        transfer.type, 8, uint32_t(piece.size()), piece.data());
    transfer.deadline = std::chrono::steady_clock::now() + kPieceWait;
    return !piece.empty();
}

void IncrTransfers::forget(std::vector<Transfer>::iterator transfer) {
    // Copied first, since erase invalidates the iterator. The watch belongs to the window, which
    // may have other transfers running.
    const xcb_window_t requestor = transfer->requestor;
    transfers_.erase(transfer);
    const bool watched = std::any_of(transfers_.begin(), transfers_.end(),
                                     [&](const auto& t) { return t.requestor == requestor; });
    if (!watched) {
        watchRequestor(requestor, false);
    }
    if (transfers_.empty()) {
        expiry_.stop();
    }
}

void IncrTransfers::dropExpired() {
    const auto now = std::chrono::steady_clock::now();
    for (auto transfer = transfers_.begin(); transfer != transfers_.end();) {
        if (transfer->deadline < now) {
            forget(transfer);
            // The erase in forget invalidated the iterator, so the search starts over on the
            // shortened list.
            transfer = transfers_.begin();
        } else {
            ++transfer;
        }
    }
    xcb_flush(connection_);
}

// Only requestors of other clients are watched, so no window of this program's loses events.
void IncrTransfers::watchRequestor(xcb_window_t requestor, bool on) {
    const uint32_t mask = on ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace vcl
