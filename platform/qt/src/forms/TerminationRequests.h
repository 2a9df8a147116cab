#pragma once

#include <QObject>

#include <csignal>
#include <utility>
#include <vector>

namespace vcl {

// SIGTERM, SIGINT and SIGHUP, the ways a desktop, a terminal or a user asks a program to end,
// taken out of the signal handler into the event loop: while the object lives they no longer end
// the process, and each time the loop finds one or more of them arrived it emits requested(),
// also from a nested loop while a slot of an earlier request still runs. A signal that the
// process was started with ignored (nohup, say) stays ignored. Destroying the object restores the
// handlers it replaced. One object at a time; where no pipe can be made, it changes nothing.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject* parent = nullptr);
    ~TerminationRequests() override;
    TerminationRequests(const TerminationRequests&) = delete;
    TerminationRequests& operator=(const TerminationRequests&) = delete;

signals:
    void requested();

private:
    void Drain();

    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::vector<std::pair<int, struct sigaction>> replaced_;
};

}  // namespace vcl
