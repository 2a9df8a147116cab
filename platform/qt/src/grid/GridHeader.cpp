#include "GridHeader.h"

#include "ControlGlyphs.h"
#include "TextPlacement.h"

#include <QPainter>

namespace vcl {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
    // A drag may go down to nothing; the grid decides at the release what it keeps.
    setMinimumSectionSize(0);
}

// QHeaderView's own hint lays out every caption in bold, which loads a bold face at start-up
// that the grid never draws; the view takes the header's height from its fixed bounds anyway.
QSize GridHeader::sizeHint() const {
    return {length(), minimumHeight()};
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QPalette& colours = palette();
    painter->save();
    painter->fillRect(rect, colours.color(QPalette::Active, QPalette::Button));
    // The grid line, one pixel wide, closes each header cell on the right and at the bottom.
    painter->setPen(colours.color(QPalette::Active, QPalette::Dark));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const QRect cell = rect.adjusted(0, 0, -1, -1);
    painter->setClipRect(cell);
    // The header row shows the grid font in its colour, like every cell.
    painter->setPen(colours.color(QPalette::Active, QPalette::Text));
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    DrawVisibleText(*painter, CellTextOrigin(painter->font(), cell), cell.right(), text);
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    emit MouseDown();
    QHeaderView::mousePressEvent(event);
}

// Qt fits a column to its contents on a double click on its divider; here the second click is
// just a press, which may start a drag like the first.
void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    QHeaderView::mouseReleaseEvent(event);
    emit MouseUp();
}

}  // namespace vcl
