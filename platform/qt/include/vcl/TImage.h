#pragma once

#include <QPixmap>
#include <QWidget>

namespace vcl {

// A picture control: shows its picture stretched over the whole control.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    // Draws picture over the control's rectangle with its pixels repeated, never smoothed, so
    // that a small icon stays sharp when the screen scales it by a whole factor. Nothing is
    // drawn until a picture is set.
    void SetPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace vcl
