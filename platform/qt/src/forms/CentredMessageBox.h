#pragma once

#include <QMargins>
#include <QMessageBox>

#include <optional>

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
    void FitCaption(const QMargins& frame);

    // Set while the box waits for its first paint; holds the frame it was centred with.
    std::optional<QMargins> expectedFrame_;
};

}  // namespace vcl
