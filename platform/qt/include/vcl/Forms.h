#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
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

    // Shows the main form and processes messages until the application is told to terminate.
    void Run();

    // Destroys the forms in the reverse order of their creation. Also done by the destructor.
    void DestroyForms();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::vector<std::unique_ptr<QWidget>> forms_;
};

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

private:
    bool showHint_ = true;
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
