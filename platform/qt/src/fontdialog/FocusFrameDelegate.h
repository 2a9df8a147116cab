#pragma once

#include <QStyledItemDelegate>

namespace vcl {

// Draws a list's items as the style does, but for the focus: the current item of a list that
// has the focus is framed by a dotted line in the item's own text colour (highlighted text on
// a selected item), so that it stands out as the item's text does, in any style and palette.
// Each item is kFrameMargin pixels taller above and below than the style makes it, so that the
// frame's lines lie apart from the text's ink, descenders included.
class FocusFrameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kFrameMargin = 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vcl
