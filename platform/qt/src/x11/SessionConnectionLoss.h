#pragma once

#include <QObject>

namespace vcl {

// The session manager's connection breaking (its process ends, say). Qt's X11 plugin speaks to
// the manager over ICE through libSM, and libICE's default answer to a broken connection ends
// the process with exit code 1. While this object lives, a broken ICE connection is only noted,
// and the socket notifier through which Qt reads it is switched off the next time it fires,
// instead of firing at every turn of the loop: the program runs on as it runs where no session
// manager was found at start. The connection itself stays Qt's, which releases it at the end;
// nothing is written to a connection that broke. Install it as an event filter of the
// application object; one at a time. Destroying it brings back the handler it replaced.
class SessionConnectionLoss : public QObject {
    Q_OBJECT
public:
    explicit SessionConnectionLoss(QObject* parent = nullptr);
    ~SessionConnectionLoss() override;
    SessionConnectionLoss(const SessionConnectionLoss&) = delete;
    SessionConnectionLoss& operator=(const SessionConnectionLoss&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vcl
