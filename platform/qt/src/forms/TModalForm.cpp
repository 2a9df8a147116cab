#include "vcl/TModalForm.h"

#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace vcl {
namespace {

// The window manager's frame is known only once a window is on the screen; until then the
// frame of another visible window is the best guess for this one's.
QMargins expectedFrame() {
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
        assumedFrame_ = expectedFrame();
        CentreOnScreen(*assumedFrame_);
    } else if (!visible) {
        assumedFrame_.reset();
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

// A window is painted once it is on the screen, framed by the window manager, and before the
// user can have moved it: a first showing whose real frame differs from the one assumed is
// centred once more then.
void TModalForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!assumedFrame_) {
        return;
    }
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame != *assumedFrame_) {
        QTimer::singleShot(0, this, [this, frame] { CentreOnScreen(frame); });
    }
    assumedFrame_.reset();
}

// The whole frame is centred on the primary screen, but never pushed above or left of it.
void TModalForm::CentreOnScreen(const QMargins& frame) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize outer = size().grownBy(frame);
    const int left = std::max(0, (area.width() - outer.width()) / 2);
    const int top = std::max(0, (area.height() - outer.height()) / 2);
    move(area.topLeft() + QPoint(left, top));
}

}  // namespace vcl
