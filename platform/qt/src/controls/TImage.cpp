/*
 * Draws a picture stretched over the whole widget, without smoothing or keeping its proportions; a
 * null picture draws nothing.
 */
#include "vcl/TImage.h"

#include <QPainter>

namespace vcl {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(rect(), picture_);
}

}  // namespace vcl
