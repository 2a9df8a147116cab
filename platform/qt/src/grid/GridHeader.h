#pragma once

#include <QHeaderView>

namespace vcl {

// The grid's fixed header row: drawn like the data cells, text placed as CellTextOrigin says,
// in the button-face colour and the grid's font and text colour. It reports a mouse press
// before and a release after it has handled them, so the grid can judge a divider drag.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent);

    // As long as its sections together and as high as its minimum height, which the grid fixes
    // at one row pitch; no caption is measured.
    QSize sizeHint() const override;

signals:
    void MouseDown();
    void MouseUp();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace vcl
