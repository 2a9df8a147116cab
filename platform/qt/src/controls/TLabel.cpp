/*
 * A text label that emits Click when the left button is pressed and released inside it.
 */
#include "vcl/TLabel.h"

#include "LabelAccessible.h"
#include "vcl/Graphics.h"

#include <QMetaMethod>
#include <QMouseEvent>

namespace vcl {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    InstallLabelAccessibility();
}

void TLabel::SetFontHeight(int height) {
    fontHeight_ = height;
    setFont(WithHeight(font(), height));
}

// Clickable means that something is connected to Click, so the answer changes with the
// connections.
bool TLabel::IsClickable() const {
    return isSignalConnected(QMetaMethod::fromSignal(&TLabel::Click));
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

// The second press of a double-click arrives here instead of in mousePressEvent.
void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed_ = false;
    event->accept();
}

// A double-click emits Click once, as its second press has cleared pressed_. Releasing outside the
// label cancels the click.
void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    if (rect().contains(event->position().toPoint())) {
        emit Click();
    }
}

}  // namespace vcl
