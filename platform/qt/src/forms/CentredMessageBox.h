#pragma once

#include <QMargins>
#include <QMessageBox>

namespace vcl {

// A message box that comes up with its whole frame centred on the primary screen at the size it
// shows with (see FrameCentring.h), and wide enough for the window manager to draw its whole
// caption. Where the frame expected is not the one the window manager then draws, the box is
// fitted and centred once more when it first appears.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(Icon icon, const QString& caption, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FitCaption();

    QMargins frame_;              // the frame the box is fitted and centred with
    bool firstPaintDue_ = false;  // shown, and not yet painted: its frame is not yet checked
};

}  // namespace vcl
