#include "CentredMessageBox.h"

#include "FrameCentring.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace vcl {
namespace {

// A title bar holds the caption between the window's icon and up to three buttons (minimise,
// maximise, close), each about as wide as the title bar is high, with padding around the caption
// and between the buttons worth two more. No window manager tells how it lays out its title bar;
// openbox's default theme needs 5.8 title bar heights beside the caption.
constexpr int kTitleBarSquares = 6;

// The window manager's title font is its own, and no window manager tells it. The
// application's font, in bold as most window managers draw titles, stands in for it: desktops
// commonly give both the same face and size; openbox's default title font is a point smaller.
QFont titleFont() {
    QFont font = QGuiApplication::font();
    font.setBold(true);
    return font;
}

// The client width at which a frame of margins frame shows caption whole in its title bar.
int captionWidth(const QString& caption, const QMargins& frame) {
    const QFontMetrics metrics(titleFont());
    const int titleBar = frame.top() > 0 ? frame.top() : metrics.height() * 3 / 2;
    return metrics.horizontalAdvance(caption) + kTitleBarSquares * titleBar - frame.left() -
           frame.right();
}

}  // namespace

CentredMessageBox::CentredMessageBox(Icon icon, const QString& caption, const QString& text)
    : QMessageBox(icon, caption, text) {}

// The message box lays itself out in its own show event, and at every later request of its
// layout; the window is not yet mapped then, so it still comes up where it is put here.
void CentredMessageBox::showEvent(QShowEvent* event) {
    if (event->spontaneous()) {
        QMessageBox::showEvent(event);
        return;
    }
    expectedFrame_ = ExpectedFrame(*this);
    FitCaption(*expectedFrame_);
    QMessageBox::showEvent(event);
    CentreOnScreen(*this, *expectedFrame_);
}

void CentredMessageBox::paintEvent(QPaintEvent* event) {
    QMessageBox::paintEvent(event);
    CheckFrameAtFirstPaint(*this, expectedFrame_, [this](const QMargins& frame) {
        FitCaption(frame);
        QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
        CentreOnScreen(*this, frame);
    });
}

// The message box takes the least width its layout allows, and its row of buttons spans the
// layout: the row's minimum widens the box, never beyond the screen, whenever it lays itself out.
void CentredMessageBox::FitCaption(const QMargins& frame) {
    auto* buttons = findChild<QDialogButtonBox*>();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (buttons == nullptr || layout() == nullptr || screen == nullptr) {
        return;
    }
    const int widest = screen->geometry().width() - frame.left() - frame.right();
    const int wanted = std::min(captionWidth(windowTitle(), frame), widest);
    const QMargins around = layout()->contentsMargins() + contentsMargins();
    buttons->setMinimumWidth(wanted - around.left() - around.right());
}

}  // namespace vcl
