/*
 * Runs the application with its forms, and turns exceptions that leave an event handler into
 * message boxes. A form's bounds are those of its frame, while Qt sizes the client area, and the
 * frame is unknown until the first paint. Bounds set earlier are therefore applied at once,
 * remembered in asked_, and applied again when the frame is known.
 */
#include "vcl/Forms.h"

#include "vcl/Dialogs.h"
#include "vcl/VisibleText.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QToolTip>

namespace vcl {

namespace {

// The program's file name up to its first dot, or all of it without one; the first letter stays as
// it is and the rest becomes lower case: "TOOL.bin" gives "Tool".
QString defaultTitle() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(defaultTitle()) {
    // Qt closes no window for the session manager; a refused close query cancels the end.
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // The user may be asked only with the session manager's leave; without it the main form is
        // not queried and the session's end goes on.
        if (manager.allowsInteraction()) {
            const bool mayEnd = QueryEndSession();
            manager.release();
            if (!mayEnd) {
                manager.cancel();
            }
        }
    });
}

QString ApplicationTitle() {
    if (const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance())) {
        return application->Title();
    }
    return QCoreApplication::applicationName();
}

bool TApplication::QueryEndSession() {
    QWidget* mainForm = MainForm();
    if (mainForm == nullptr) {
        return true;
    }
    // A close event starts out accepted, so a main form that does not ignore it agrees. It is sent
    // directly instead of through close(), which would also hide the form.
    QCloseEvent query;
    sendEvent(mainForm, &query);
    return query.isAccepted();
}

// The forms must go while the QApplication base still exists, as widgets cannot outlive it.
TApplication::~TApplication() {
    DestroyForms();
}

void TApplication::Run() {
    if (QWidget* mainForm = MainForm()) {
        mainForm->show();
    }
    exec();
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        forms_.back()->hide();
        forms_.pop_back();
    }
}

// Qt's event loop is not made for exceptions passing through it, so they are stopped here; the
// event then counts as not handled.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return false;
}

void TScreen::SetCursor(TCursor cursor) {
    if (cursor != crHourGlass) {
        cursor = crDefault;
    }
    // Qt stacks override cursors. Skipping a repeated value keeps two crHourGlass calls from
    // pushing twice, so that one crDefault is enough to restore the cursor.
    if (cursor == cursor_) {
        return;
    }
    cursor_ = cursor;
    if (cursor == crHourGlass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

void TForm::SetShowHint(bool show) {
    showHint_ = show;
    if (!show) {
        QToolTip::hideText();
    }
}

namespace {

// Wayland gives a client no means to position its own top-level windows.
bool windowsCanBePlaced() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

QSize TForm::FrameSize() const {
    return frameGeometry().size() - geometry().size();
}

QRect TForm::Bounds() const {
    // Pending bounds are read back as if already in force, so that setters add up: SetLeft(10) and
    // then SetTop(20) before the first paint keep the left of 10.
    if (asked_) {
        return *asked_;
    }
    QRect bounds = frameGeometry();
    if (!windowsCanBePlaced()) {
        // The client's own position there is a placeholder, not a place on the screen.
        bounds.moveTopLeft(keptPlace_.value_or(QPoint(0, 0)));
    }
    return bounds;
}

void TForm::SetLeft(int left) {
    QRect bounds = Bounds();
    bounds.moveLeft(left);
    SetBounds(bounds);
}

void TForm::SetTop(int top) {
    QRect bounds = Bounds();
    bounds.moveTop(top);
    SetBounds(bounds);
}

void TForm::SetWidth(int width) {
    QRect bounds = Bounds();
    bounds.setWidth(width);
    SetBounds(bounds);
}

void TForm::SetHeight(int height) {
    QRect bounds = Bounds();
    bounds.setHeight(height);
    SetBounds(bounds);
}

void TForm::SetBounds(const QRect& bounds) {
    if (bounds == Bounds()) {
        return;
    }
    if (!windowsCanBePlaced()) {
        keptPlace_ = bounds.topLeft();
    }
    asked_ = bounds;
    ApplyBounds();
    // Once the frame is known the request is dropped, and Bounds follows the real window again,
    // including what the user does to it. Before that it must stay for FrameKnown.
    if (frameKnown_) {
        asked_.reset();
    }
}

// A top-level's position is that of its frame; its size is that of its client area.
void TForm::ApplyBounds() {
    if (windowsCanBePlaced()) {
        move(asked_->topLeft());
    }
    // With a frame adding 8 by 30 pixels, bounds of 400 by 300 give a client area of 392 by 270.
    // Bounds smaller than the frame still leave 1 by 1.
    resize((asked_->size() - FrameSize()).expandedTo(QSize(1, 1)));
}

void TForm::FrameKnown() {
    if (asked_) {
        ApplyBounds();
        asked_.reset();
    }
}

// Neither X11 nor Wayland reports the frame by an event of its own; it is in place by the time
// the window is first painted.
bool TForm::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // Tested after the base class has handled the event, and acted on once in the form's life.
    if (!frameKnown_ && event->type() == QEvent::Paint && isVisible()) {
        frameKnown_ = true;
        FrameKnown();
    }
    return handled;
}

// A control whose window is not a TForm shows its hints.
bool HintsShownFor(const QWidget& control) {
    const auto* form = qobject_cast<const TForm*>(control.window());
    return form == nullptr || form->ShowHint();
}

void ShowException(const std::exception& error) {
    MessageRequest request;
    request.caption = ApplicationTitle();
    request.text = FromAnsi(error.what());
    request.type = TMsgDlgType::mtError;
    ShowMessageBox(request);
}

// Gives a single call the protection notify gives events. It returns normally after the message,
// so the caller does not learn that handler failed.
void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

}  // namespace vcl
