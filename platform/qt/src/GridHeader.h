#pragma once

#include <QHeaderView>

namespace vcl {

// The grid's fixed header row: drawn like the data cells, text at 2, 2 from the cell's corner,
// in the button-face colour, and reporting mouse releases after it has handled them.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent);

    // As long as its sections together and as high as its minimum height, which the grid fixes
    // at one row pitch; no caption is measured.
    QSize sizeHint() const override;

signals:
    void MouseUp();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace vcl
