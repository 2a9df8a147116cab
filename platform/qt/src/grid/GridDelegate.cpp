#include "GridDelegate.h"

#include "ControlGlyphs.h"
#include "TextPlacement.h"

#include <QAbstractItemView>
#include <QPainter>

namespace vcl {
namespace {

// Dots that invert what they cover, so that they show on any colours. CellTextOrigin keeps the
// text's ink off the lines they run on, where they would break an underscore into dashes.
void drawFocusFrame(QPainter* painter, const QRect& rect, const QModelIndex& index) {
    const int lastColumn = index.model()->columnCount() - 1;
    painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (index.column() == 0) {
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    }
    if (index.column() == lastColumn) {
        painter->drawLine(rect.topRight(), rect.bottomRight());
    }
}

}  // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& colours = option.palette;
    const auto group = QPalette::Active;
    painter->save();
    painter->fillRect(option.rect,
                      colours.color(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(colours.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->setClipRect(option.rect);
    const QString text = index.data(Qt::DisplayRole).toString();
    DrawVisibleText(*painter, CellTextOrigin(option.font, option.rect), option.rect.right(), text);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (selected && view && view->hasFocus()) {
        drawFocusFrame(painter, option.rect, index);
    }
    painter->restore();
}

}  // namespace vcl
