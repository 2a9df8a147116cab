#pragma once

#include <QStyledItemDelegate>

namespace vcl {

// Draws a data cell as the grid shows it: its text on one line where CellTextOrigin places it,
// its invisible characters as symbols (DrawVisibleText), clipped to the cell; the highlighted
// row in the highlight colours whether or not the grid has the focus, framed by a dotted focus
// rectangle while it has.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace vcl
