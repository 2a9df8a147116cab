#include "vcl/Shell.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <utility>

namespace vcl {
namespace {

const QString kOpener = QStringLiteral("xdg-open");

// xdg-open returns as soon as a desktop environment has launched the handler; an opener still
// running after this long has launched it and is waiting for it to end.
constexpr std::chrono::seconds kOpenerPatience(5);

ShellHandler& installedHandler() {
    static ShellHandler handler;
    return handler;
}

// Delivers an outcome from the event loop, so that done never runs inside ShellExecute nor
// inside a signal of the opener's process, and not at all once context is gone.
void deliver(QObject* context, const ShellCompletion& done, bool opened) {
    QTimer::singleShot(0, context, [done, opened] {
        if (done) {
            done(opened);
        }
    });
}

// One opener on its way: its process, and the wait for its answer. Lives until the opener has
// ended, or until context goes.
class OpenRequest : public QObject {
public:
    OpenRequest(QObject* context, ShellCompletion done)
        : QObject(context), context_(context), done_(std::move(done)) {
        opener_.setStandardInputFile(QProcess::nullDevice());
        opener_.setStandardOutputFile(QProcess::nullDevice());
        opener_.setStandardErrorFile(QProcess::nullDevice());
        patience_.setSingleShot(true);
        connect(&opener_, &QProcess::finished, this, &OpenRequest::OpenerFinished);
        connect(&opener_, &QProcess::errorOccurred, this, &OpenRequest::OpenerFailed,
                Qt::QueuedConnection);
        connect(&patience_, &QTimer::timeout, this, [this] { Finish(true); });
    }

    // Stops an opener still running when context goes; only the opener is stopped, so a
    // handler it has started keeps running.
    ~OpenRequest() override {
        if (opener_.state() != QProcess::NotRunning) {
            opener_.disconnect(this);
            opener_.kill();
            opener_.waitForFinished();
        }
    }

    void Start(const QString& program, const QString& document) {
        patience_.start(kOpenerPatience);
        opener_.start(program, {document});
    }

private:
    void OpenerFinished(int exitCode, QProcess::ExitStatus status) {
        Finish(status == QProcess::NormalExit && exitCode == 0);
        deleteLater();
    }

    void OpenerFailed(QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            Finish(false);
            deleteLater();
        }
    }

    void Finish(bool opened) {
        if (!done_) {
            return;
        }
        patience_.stop();
        deliver(context_, std::exchange(done_, nullptr), opened);
    }

    QObject* context_;
    ShellCompletion done_;
    QProcess opener_;
    QTimer patience_;
};

}  // namespace

void ShellExecute(const QString& document, QObject* context, ShellCompletion done) {
    if (installedHandler()) {
        deliver(context, done, installedHandler()(document));
        return;
    }
    // Looked up here rather than by QProcess, which would try the current folder as well.
    const QString opener = QStandardPaths::findExecutable(kOpener);
    if (opener.isEmpty()) {
        deliver(context, done, false);
        return;
    }
    auto* request = new OpenRequest(context, std::move(done));
    request->Start(opener, document);
}

void SetShellHandler(ShellHandler handler) {
    installedHandler() = std::move(handler);
}

}  // namespace vcl
