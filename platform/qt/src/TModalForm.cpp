#include "vcl/TModalForm.h"

#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace vcl {
namespace {

// The window manager's frame is known only once a window is on the screen; until then the
// frame of another visible window is the best guess for this one's.
QMargins expectedFrame(const QWidget& form) {
    if (const QWindow* own = form.windowHandle(); own && own->isVisible()) {
        return own->frameMargins();
    }
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && !window->frameMargins().isNull()) {
            return window->frameMargins();
        }
    }
    return {};
}

}  // namespace

TModalForm::TModalForm(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

int TModalForm::ShowModal() {
    return exec();
}

void TModalForm::SetFontHeight(int height) {
    fontHeight_ = height;
    setFont(WithHeight(font(), height));
}

void TModalForm::setVisible(bool visible) {
    if (visible && !placed_) {
        placed_ = true;
        CentreOnScreen();
    }
    QDialog::setVisible(visible);
}

void TModalForm::reject() {
    done(mrCancel);
}

void TModalForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The whole frame is centred on the primary screen, but never pushed above or left of it.
void TModalForm::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize outer = size().grownBy(expectedFrame(*this));
    const int left = std::max(0, (area.width() - outer.width()) / 2);
    const int top = std::max(0, (area.height() - outer.height()) / 2);
    move(area.topLeft() + QPoint(left, top));
}

}  // namespace vcl
