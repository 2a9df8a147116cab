#include "FocusFrameDelegate.h"

#include <QPainter>

namespace vcl {
namespace {

QPalette::ColorGroup colourGroup(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Enabled)) {
        return QPalette::Disabled;
    }
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

void drawFocusFrame(QPainter* painter, const QStyleOptionViewItem& option) {
    const QPalette::ColorRole text =
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    QPen dots(option.palette.color(colourGroup(option), text), 1);
    dots.setCosmetic(true);
    dots.setDashPattern({1, 1});
    painter->save();
    painter->setPen(dots);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace

// Styles draw their own focus only after a keyboard focus change, or faintly, in the highlight
// colour over the highlighted item; the style draws the item here without it.
void FocusFrameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem unfocused(option);
    unfocused.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, unfocused, index);
    if (option.state & QStyle::State_HasFocus) {
        drawFocusFrame(painter, option);
    }
}

QSize FocusFrameDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2 * kFrameMargin);
}

}  // namespace vcl
