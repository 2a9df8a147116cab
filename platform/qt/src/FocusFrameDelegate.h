#pragma once

#include <QStyledItemDelegate>

namespace vcl {

// Draws a list's items as the style does, but for the focus: the current item of a list that
// has the focus is framed by a dotted line in the item's own text colour (highlighted text on
// a selected item), so that it stands out as the item's text does, in any style and palette.
class FocusFrameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace vcl
