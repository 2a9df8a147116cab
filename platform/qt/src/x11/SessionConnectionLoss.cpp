#include "SessionConnectionLoss.h"

#include <QEvent>
#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>

#include <algorithm>
#include <vector>

namespace vcl {
namespace {

// The sockets of the ICE connections found broken. Each stays open (its connection is not
// released before the end), so that no other file takes its number meanwhile.
std::vector<qintptr> brokenSockets;

IceIOErrorHandler replacedHandler = nullptr;

// libICE has marked the connection as failed when it calls this: once it returns,
// IceProcessMessages reports the failure to its caller and every later write is skipped.
void noteBrokenConnection(IceConn connection) {
    brokenSockets.push_back(IceConnectionNumber(connection));
}

}  // namespace

SessionConnectionLoss::SessionConnectionLoss(QObject* parent) : QObject(parent) {
    replacedHandler = IceSetIOErrorHandler(noteBrokenConnection);
}

SessionConnectionLoss::~SessionConnectionLoss() {
    IceSetIOErrorHandler(replacedHandler);
}

// A broken socket reads as the end of the stream at every turn of the loop, so its notifier
// fires again right after the read that found the break.
bool SessionConnectionLoss::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::SockAct || brokenSockets.empty()) {
        return false;
    }
    auto* notifier = qobject_cast<QSocketNotifier*>(watched);
    if (notifier == nullptr || notifier->type() != QSocketNotifier::Read) {
        return false;
    }
    const auto broken = std::find(brokenSockets.begin(), brokenSockets.end(), notifier->socket());
    if (broken == brokenSockets.end()) {
        return false;
    }
    brokenSockets.erase(broken);
    notifier->setEnabled(false);
    return true;
}

}  // namespace vcl
