#include "vcl/TModalForm.h"

#include "FrameCentring.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

#include <QKeyEvent>
#include <QShowEvent>

namespace vcl {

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

// The first showing is centred as it comes, before the window is mapped, with the frame it is
// expected to get (see FrameCentring.h), and once more at its first paint where another frame
// was drawn.
void TModalForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous() && !placed_) {
        placed_ = true;
        expectedFrame_ = ExpectedFrame(*this);
        CentreOnScreen(*this, *expectedFrame_);
    }
}

void TModalForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    CheckFrameAtFirstPaint(*this, expectedFrame_,
                           [this](const QMargins& frame) { CentreOnScreen(*this, frame); });
}

}  // namespace vcl
