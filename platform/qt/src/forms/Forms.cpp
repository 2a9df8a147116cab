#include "vcl/Forms.h"

#include "WindowSystem.h"
#include "vcl/Dialogs.h"
#include "vcl/VisibleText.h"
#include "x11/FrameExtents.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSessionManager>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

#ifdef Q_OS_UNIX
#include "TerminationRequests.h"
#endif
#ifdef TARVIK_HAVE_ICE
#include "x11/SessionConnectionLoss.h"
#endif

namespace vcl {

namespace {

QString defaultTitle() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(defaultTitle()) {
    ConnectSessionManager();
}

// The session manager's question runs the close query. Qt closes no window for the question.
void TApplication::ConnectSessionManager() {
#ifdef TARVIK_HAVE_ICE
    installEventFilter(new SessionConnectionLoss(this));
#endif
    connect(this, &QGuiApplication::commitDataRequest, this, &TApplication::AnswerSessionManager);
}

// A refusal cancels the end. Where the manager lets the program neither interact nor report
// errors (the query's one dialog is its error box), the query asks nobody: a failed save lets
// the session end, as "OK" would, and is reported as failed. Without an interaction the
// protocol has no way to cancel the end, and Qt's cancel() then tells the manager only that the
// save did not succeed. The interaction is left to end with the answer, so that a cancel reaches
// the manager with it.
void TApplication::AnswerSessionManager(QSessionManager& manager) {
    bool failedUnseen = false;
    if (manager.allowsInteraction() || manager.allowsErrorInteraction()) {
        sessionEnding_ = QueryEndSession();
    } else {
        const UnattendedMessages nobodyToAsk;
        sessionEnding_ = QueryEndSession();
        failedUnseen = nobodyToAsk.ErrorsAnswered();
    }
    if (!sessionEnding_ || failedUnseen) {
        manager.cancel();
    }
}

QString ApplicationTitle() {
    if (const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance())) {
        return application->Title();
    }
    return QCoreApplication::applicationName();
}

void SetApplicationTitle(const QString& title) {
    if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance())) {
        application->SetTitle(title);
    }
}

bool TApplication::QueryEndSession() {
    QWidget* mainForm = MainForm();
    if (mainForm == nullptr) {
        return true;
    }
    QCloseEvent query;
    sendEvent(mainForm, &query);
    return query.isAccepted();
}

TApplication::~TApplication() {
    DestroyForms();
}

void TApplication::Run() {
#ifdef Q_OS_UNIX
    const TerminationRequests requests;
    connect(&requests, &TerminationRequests::requested, this, &TApplication::CloseOnRequest);
#endif
    if (QWidget* mainForm = MainForm()) {
        mainForm->show();
    }
    exec();
}

// A menu that is open and the modal dialogs, topmost first, go as Esc or the close box ends
// them; one that stays keeps the main form open. Closing the main form then runs its close
// query. While a close query asks (its error box is up), the first request joins that box's
// question (Qt would take a second close of the window as done), and the next one answers it.
void TApplication::CloseOnRequest() {
    if (closeQueries_ > 0) {
        if (++terminationRequests_ > 1) {
            AnswerMessageBox(TMsgDlgBtn::mbOK);
        }
        return;
    }
    while (QWidget* popup = activePopupWidget()) {
        if (!popup->close() || activePopupWidget() == popup) {
            return;
        }
    }
    while (QWidget* modal = activeModalWidget()) {
        if (!modal->close() || activeModalWidget() == modal) {
            return;
        }
    }
    if (QWidget* mainForm = MainForm(); mainForm != nullptr && mainForm->isVisible()) {
        const QScopedValueRollback<int> asking(terminationRequests_, 1);
        mainForm->close();
    }
}

// Once the session manager's question is answered, its end (Qt's Quit) ends the loop with no
// other close query; Qt would ask every window again.
bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::Quit && sessionEnding_) {
        QCoreApplication::exit(0);
        return true;
    }
    return QApplication::event(event);
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        forms_.back()->hide();
        forms_.pop_back();
    }
}

// The termination requests that a close query of the main form meets count for it alone.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::Close || receiver != MainForm()) {
        return NotifyGuarded(receiver, event);
    }
    const QScopedValueRollback<int> counted(closeQueries_, closeQueries_ + 1);
    const QScopedValueRollback<int> requests(terminationRequests_);
    return NotifyGuarded(receiver, event);
}

bool TApplication::NotifyGuarded(QObject* receiver, QEvent* event) {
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

// The largest size follows the screens: their number and their sizes.
TForm::TForm(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      frameWatch_(std::make_unique<AnnouncedFrameWatch>(*this, [this] { FollowFrame(); })) {
    // The answer comes in while the form is built, and is there when the form is placed.
    AskFrameOfOrdinaryWindows();
    const auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &TForm::LimitToScreens);
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        follow(screen);
    }
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        LimitToScreens();
    });
    // Queued, so that the screens are counted once the removal is done.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &TForm::LimitToScreens,
            Qt::QueuedConnection);
}

TForm::~TForm() = default;

void TForm::SetShowHint(bool show) {
    showHint_ = show;
    if (!show) {
        QToolTip::hideText();
    }
}

namespace {

// A coordinate of the frame, limited so that the client area, inset further in, is still held
// by the window system.
int limitedCoordinate(int coordinate, int inset) {
    const CoordinateRange range = PositionRange();
    return std::clamp(coordinate, range.lowest, range.highest - inset);
}

}  // namespace

// Where the window manager announces frames, what the toolkit reads from the window tree may
// be a frame half built; only the announcement counts.
std::optional<QMargins> TForm::ShownFrame() const {
    if (FramesAnnounced()) {
        return framed_ ? announced_ : std::nullopt;
    }
    return windowHandle() != nullptr ? ToolkitFrame(*windowHandle()) : std::nullopt;
}

// The window manager is asked once, while the window is not yet on the screen.
QMargins TForm::FrameMargins() const {
    if (const std::optional<QMargins> shown = ShownFrame()) {
        return *shown;
    }
    if (announced_) {
        return *announced_;
    }
    if (!estimated_ && windowHandle() != nullptr && !windowHandle()->isExposed()) {
        estimated_ = true;
        estimate_ = FrameOfOrdinaryWindow(*windowHandle()).value_or(QMargins());
    }
    return estimate_;
}

// The announcement is read as the window comes on the screen, and again at each change; one
// from before the window was mapped would be the estimate.
void TForm::ReadAnnouncedFrame() {
    framed_ = false;
    if (!OnScreen() || !FramesAnnounced()) {
        return;
    }
    if (const std::optional<QMargins> frame = AnnouncedFrame(*windowHandle())) {
        announced_ = frame;
        framed_ = true;
    }
}

QSize TForm::FrameSize() const {
    const QMargins frame = FrameMargins();
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// Once the window is on the screen its native window follows the window system: the widget
// keeps the geometry last asked for when the window manager keeps the window elsewhere.
QRect TForm::ClientGeometry() const {
    return placed_ && isVisible() && windowHandle() != nullptr ? windowHandle()->geometry()
                                                               : geometry();
}

QRect TForm::Bounds() const {
    MakeNative();
    const QRect actual = ClientGeometry().marginsAdded(FrameMargins());
    QRect bounds = asked_.value_or(actual);
    // A Wayland client learns no position of its own: its place reads as set, 0, 0 until then.
    if (!WindowsCanBePlaced()) {
        bounds.moveTopLeft(keptPlace_.value_or(QPoint(0, 0)));
    } else if (!placeAsked_) {
        bounds.moveTopLeft(placed_ ? actual.topLeft() : DefaultFramePlace(screen(), bounds.size()));
    }
    return bounds;
}

// A window has a place once one was set or the window manager gave it one; where windows
// cannot be placed, the place is the one kept.
bool TForm::HasPlace() const {
    return placed_ || placeAsked_ || !WindowsCanBePlaced();
}

void TForm::SetLeft(int left) {
    QRect bounds = Bounds();
    bounds.moveLeft(limitedCoordinate(left, FrameMargins().left()));
    SetBounds(bounds, Qt::Horizontal);
}

void TForm::SetTop(int top) {
    QRect bounds = Bounds();
    bounds.moveTop(limitedCoordinate(top, FrameMargins().top()));
    SetBounds(bounds, Qt::Vertical);
}

void TForm::SetWidth(int width) {
    QRect bounds = Bounds();
    bounds.setWidth(std::clamp(width, 0, LargestWindowSize().width()));
    SetBounds(bounds, {});
}

void TForm::SetHeight(int height) {
    QRect bounds = Bounds();
    bounds.setHeight(std::clamp(height, 0, LargestWindowSize().height()));
    SetBounds(bounds, {});
}

// A window manager places a window on both axes or on neither: the first coordinate set on a
// window without a place gives it one, also where the number is the one it reported, and the
// other axis then takes the place that a new window of the window's size gets.
void TForm::SetBounds(QRect bounds, Qt::Orientations placedOn) {
    const QRect current = Bounds();
    const bool placing = placedOn && !HasPlace();
    if (placing) {
        placeAsked_ = true;
        centred_ = Qt::Horizontal | Qt::Vertical;
    }
    centred_ &= ~placedOn;
    Centre(bounds);
    if (bounds == current && !placing) {
        return;
    }
    if (!WindowsCanBePlaced()) {
        keptPlace_ = bounds.topLeft();
    }
    asked_ = bounds;
    ApplyBounds(bounds);
    SettleBounds();
}

// The axes left out of the place set go where a new window of the bounds' size goes; they
// follow every size set until the window is on the screen.
void TForm::Centre(QRect& bounds) const {
    const QPoint place = DefaultFramePlace(screen(), bounds.size());
    if (centred_.testFlag(Qt::Horizontal)) {
        bounds.moveLeft(place.x());
    }
    if (centred_.testFlag(Qt::Vertical)) {
        bounds.moveTop(place.y());
    }
}

// Bounds are worked out, and read, with the native window made, so that the window manager can
// be asked for its frame and its showing is seen: bounds read before are those set after.
void TForm::MakeNative() const {
    if (!testAttribute(Qt::WA_WState_Created)) {
        static_cast<void>(winId());  // makes it, as the widget's own const access does
    }
}

// The client area goes inside the frame; a window whose position was never set stays where the
// window manager puts it.
void TForm::ApplyBounds(const QRect& bounds) {
    MakeNative();
    LimitToScreens();
    const QRect client = bounds.marginsRemoved(FrameMargins());
    const QSize size = client.size().expandedTo(QSize(1, 1));
    if (WindowsCanBePlaced() && placeAsked_) {
        setGeometry(QRect(client.topLeft(), size));
        // A hidden widget hands its geometry to its native window only as it shows, and not at
        // all where the two agree: the native window learns here that it was placed, or the
        // window manager would choose its place.
        if (!isVisible()) {
            windowHandle()->setGeometry(geometry());
        }
    } else {
        resize(size);
    }
}

// The window system's own limit, which also holds for the window manager and other programs:
// the frame as it is now around the largest client area makes the largest window.
void TForm::LimitToScreens() {
    const QSize largest = (LargestWindowSize() - FrameSize()).expandedTo(QSize(1, 1));
    if (maximumSize() != largest) {
        setMaximumSize(largest);
    }
}

bool TForm::OnScreen() const {
    return isVisible() && windowHandle() != nullptr && windowHandle()->isExposed();
}

// Asked bounds stand until the window is on the screen with its frame. When the frame is not
// where they say (the estimate was wrong, or there was none), they are applied once more to
// the frame now known; from then on the window's geometry, as its minimum and the window
// manager leave it, is its own. A window manager that announces frames announces this one's
// once it has framed the window, which may be after it has mapped it.
void TForm::SettleBounds() {
    if (!OnScreen()) {
        return;
    }
    placed_ = true;
    centred_ = {};
    if (!asked_) {
        return;
    }
    const std::optional<QMargins> shown = ShownFrame();
    if (!shown && FramesAnnounced()) {
        return;
    }
    const QRect frame = ClientGeometry().marginsAdded(shown.value_or(QMargins()));
    const bool whereAsked =
        !WindowsCanBePlaced() || !placeAsked_ || frame.topLeft() == asked_->topLeft();
    const bool asAsked = whereAsked && frame.size() == asked_->size();
    const QRect asked = *asked_;
    asked_.reset();
    if (!asAsked && shown) {
        ApplyBounds(asked);
    }
}

// The frame may have changed: the window came on the screen or left it, or the window manager
// announced the frame anew. The minimum and the largest size follow the frame before the bounds
// asked are held against it.
void TForm::FollowFrame() {
    ReadAnnouncedFrame();
    if (OnScreen()) {
        FrameChanged();
        LimitToScreens();
        SettleBounds();
    }
}

bool TForm::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        LimitToScreens();
        SettleBounds();
    } else if (event->type() == QEvent::Show && windowHandle() != nullptr) {
        LimitToScreens();
        windowHandle()->removeEventFilter(this);
        windowHandle()->installEventFilter(this);
    }
    return handled;
}

// The window's own showing on the screen, which its widget is not told of.
bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        FollowFrame();
    }
    return QMainWindow::eventFilter(watched, event);
}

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

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

}  // namespace vcl
