#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMargins>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSessionManager;

namespace vcl {

// The application object: owns the forms, holds the title and the icon, runs the message loop,
// and reports any exception that escapes an event handler instead of letting it end the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Creates a form of type T and takes ownership of it. The first form created is the main form.
    template <class T, class... Args>
    T* CreateForm(Args&&... args) {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        T* created = form.get();
        forms_.push_back(std::move(form));
        return created;
    }

    QWidget* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // The application's title, which message boxes take as their caption. Until it is set: the
    // executable's file name up to its first ".", lower case after its first character. (Qt's
    // display name is not used: Qt would append it to the title of every other window.)
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    // Shows the main form and processes messages until the application is told to terminate.
    // Meanwhile SIGTERM, SIGINT and SIGHUP ask the main form to close, as Alt+F4 asks it, from
    // the event loop: modal dialogs end first as their close box ends them. While a close query
    // asks the user (its error box is up), a request asks nothing more, unless one came before
    // it in that query (the one that started it counts): then it answers the box as its "OK"
    // does, so that a program nobody attends still ends.
    void Run();

    // Destroys the forms in the reverse order of their creation. Also done by the destructor.
    void DestroyForms();

    bool notify(QObject* receiver, QEvent* event) override;

    // The question of log-off or shut-down: the main form's close query answers it, without
    // closing anything; the program ends only once the session really ends. True when there is
    // no main form.
    bool QueryEndSession();

protected:
    bool event(QEvent* event) override;

private:
    void ConnectSessionManager();
    void AnswerSessionManager(QSessionManager& manager);
    void CloseOnRequest();
    bool NotifyGuarded(QObject* receiver, QEvent* event);

    std::vector<std::unique_ptr<QWidget>> forms_;
    QString title_;
    bool sessionEnding_ = false;   // the session manager's question was answered: it may end
    int closeQueries_ = 0;         // close queries of the main form under way
    int terminationRequests_ = 0;  // termination requests that the close query under way met
};

// The title of the running TApplication; Qt's application name when there is none.
QString ApplicationTitle();
// Sets the running TApplication's title; does nothing without one.
void SetApplicationTitle(const QString& title);

// A screen cursor number: 0 is each control's own cursor, -11 the hourglass.
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crHourGlass = -11;

// The application's screen: the cursor shown over all of its windows.
class TScreen {
public:
    // crDefault when created: each control shows its own cursor.
    TCursor Cursor() const { return cursor_; }
    // crHourGlass shows the busy cursor everywhere; crDefault gives each control its own back.
    // Any other number counts as crDefault.
    void SetCursor(TCursor cursor);

private:
    TCursor cursor_ = crDefault;
};

// The one screen object.
TScreen& Screen();

class AnnouncedFrameWatch;

// A form with a menu bar, as the form definitions build it. ShowHint says whether the hints
// (tooltips) of its controls show; they all follow it.
class TForm : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TForm() override;

    // True when created. Switching it off also hides a hint that is showing.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    // The outer bounds on the screen, frame and title bar included. Before the window is on
    // the screen the frame is the one the window manager says it will give (on X11 it is asked
    // once; none elsewhere), so that bounds set then put the frame where they say from the first
    // map on. Bounds set are reported as set until the window is on the screen with its frame.
    // Where the window manager announces the frame it gives each window (X11), that frame is the
    // window's, however late it comes after the window is mapped, and never what the toolkit
    // reads from the window tree while the window manager is still building it; elsewhere the
    // frame is the toolkit's as the window is shown, unless it has a negative side (none then).
    // If the frame then is not where the bounds say, they are applied once more to the real
    // frame, and from then on the window reports what it has (its minimum size included).
    // No window's frame is larger than all the screens together, nor placed beyond the
    // coordinates that the window system holds (16 bits on X11): a size or a position beyond
    // is set as that limit, and the client area's maximum leaves room for the frame within the
    // screens. Positions are held against nothing else: a frame may stand off the screen.
    // Until the window manager has placed a window whose position was never set, Left and Top
    // read as the place where it is expected to put the window: centred on the work area at the
    // window's size. Setting one of them gives such a window its place, whatever the number,
    // and until the window is on the screen the other follows that centre at the size set last.
    // Where the platform lets no window choose its place (Wayland), the position is kept as
    // set. Otherwise setting a value the bounds already have changes nothing, and a window whose
    // Left and Top were never set stays where the window manager places it.
    int Left() const { return Bounds().left(); }
    int Top() const { return Bounds().top(); }
    int Width() const { return Bounds().width(); }
    int Height() const { return Bounds().height(); }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The frame around the client area: the one the window has on the screen once it is known,
    // until then the one it had when last shown, else the window manager's estimate (zero where
    // it gives none). Never negative.
    QSize FrameSize() const;

    // Called each time the frame may have changed: when the window is shown on the screen
    // (exposed) and when the window manager announces its frame anew; before bounds set
    // meanwhile are held against the frame.
    virtual void FrameChanged() {}

private:
    QRect Bounds() const;
    bool HasPlace() const;
    QRect ClientGeometry() const;
    void MakeNative() const;
    void SetBounds(QRect bounds, Qt::Orientations placedOn);
    void Centre(QRect& bounds) const;
    void ApplyBounds(const QRect& bounds);
    void LimitToScreens();
    std::optional<QMargins> ShownFrame() const;
    QMargins FrameMargins() const;
    void ReadAnnouncedFrame();
    bool OnScreen() const;
    void FollowFrame();
    void SettleBounds();

    bool showHint_ = true;
    std::optional<QRect> asked_;         // bounds set but not yet seen on the screen
    bool placeAsked_ = false;            // a position was set; else the window manager places it
    Qt::Orientations centred_;           // axes left out of the place set: centred until shown
    bool placed_ = false;                // the window has been on the screen, where it was placed
    std::optional<QPoint> keptPlace_;    // the position, where windows cannot be placed
    mutable bool estimated_ = false;     // the window manager was asked for the frame
    mutable QMargins estimate_;          // its answer
    std::optional<QMargins> announced_;  // the frame the window manager last announced
    bool framed_ = false;                // ... since the window last came on the screen
    std::unique_ptr<AnnouncedFrameWatch> frameWatch_;
};

// Whether control's hint may show: the ShowHint of the form it is on (true off any form).
bool HintsShownFor(const QWidget& control);

// The standard error box: the exception's message with the stop icon and one OK button, under
// the application's title.
void ShowException(const std::exception& error);

// Runs handler; an exception that escapes it is shown in the standard error box and ends there,
// so the rest of the handler is skipped and the program goes on.
void RunGuarded(const std::function<void()>& handler);

}  // namespace vcl
