#pragma once

#include <QMargins>
#include <QMessageBox>

namespace vcl {

// A message box that comes up with its whole frame, title bar included, centred on the primary
// screen at the size it shows with (never above or left of the screen), and wide enough for the
// window manager to draw its whole caption. The frame is the one the window manager announces
// before the box is mapped; where it announces none, or another than it then draws, the box is
// centred once more when it first appears.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(Icon icon, const QString& caption, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QMargins ExpectedFrame() const;
    void FitCaption();
    void CentreOnScreen();

    QMargins frame_;             // the frame the box is fitted and centred with
    bool frameChecked_ = false;  // the frame drawn was held against frame_ once
};

}  // namespace vcl
