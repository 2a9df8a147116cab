#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
    void Run();

    // Destroys the forms in the reverse order of their creation. Also done by the destructor.
    void DestroyForms();

    bool notify(QObject* receiver, QEvent* event) override;

    // The question of log-off or shut-down: the main form's close query answers it, without
    // closing anything; the program ends only once the session really ends. True when there is
    // no main form.
    bool QueryEndSession();

private:
    std::vector<std::unique_ptr<QWidget>> forms_;
    QString title_;
};

// The title of the running TApplication; Qt's application name when there is none.
QString ApplicationTitle();

// A screen cursor number, as the class library numbers its cursors.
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

// A form with a menu bar, as the form definitions build it. ShowHint says whether the hints
// (tooltips) of its controls show; they all follow it.
class TForm : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
public:
    using QMainWindow::QMainWindow;

    // True when created. Switching it off also hides a hint that is showing.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    // The outer bounds on the screen, frame and title bar included. The window manager tells
    // the frame only once the window is on the screen (FrameKnown): bounds set before that are
    // reported as they were set and applied to the frame then; from then on the bounds are the
    // window's own, as large as its minimum lets them be. Where the platform lets no window
    // choose its place (Wayland), the position is kept as set, and reads as 0, 0 until one is.
    // Setting a value the bounds already have changes nothing, so the window manager still
    // places a window whose position was never set.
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

    // Runs once, when the window is first painted on the screen: from then on its frame is
    // known (none, where the platform has none). It applies the bounds set before; a form that
    // sizes itself by its frame does so first, then calls this.
    virtual void FrameKnown();

private:
    QRect Bounds() const;
    void SetBounds(const QRect& bounds);
    void ApplyBounds();
    QSize FrameSize() const;

    bool showHint_ = true;
    bool frameKnown_ = false;
    std::optional<QRect> asked_;       // bounds set while the frame was not yet known
    std::optional<QPoint> keptPlace_;  // the position, where windows cannot be placed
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
