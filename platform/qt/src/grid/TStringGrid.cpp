/*
 * Puts a fixed header row and a view of data rows behind one set of grid coordinates: grid row 0
 * is the header, and grid row r is row r - 1 of the view. Cell text goes to the model, while
 * column widths are kept in colWidths_ without the grid line and pushed to the header as section
 * sizes. Drags in the header flow back into colWidths_ through signals. Row insertions, removals,
 * keys and clicks all lead to a selection of one whole row.
 */
#include "vcl/TStringGrid.h"

#include "GridDelegate.h"
#include "GridHeader.h"
#include "StringGridModel.h"
#include "vcl/Collation.h"
#include "vcl/Exception.h"
#include "vcl/TextDecoder.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace vcl {
namespace {

// A new grid has five columns and five rows until the program sets its counts.
constexpr int kInitialColCount = 5;
constexpr int kInitialRowCount = 5;

// A drag that would leave a column this wide or narrower is ignored.
constexpr int kNarrowestDraggedWidth = 1;

}  // namespace

TStringGrid::TStringGrid(QWidget* parent)
    : QTableView(parent), model_(new StringGridModel(this)), header_(new GridHeader(this)) {
    setHorizontalHeader(header_);
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    // Runs after setModel, which creates the selection model that keepOneRowSelected uses, and
    // before the counts are set, so that signals from the first rows already find their handlers.
    setUpView();
    SetColCount(kInitialColCount);
    SetRowCount(kInitialRowCount);
    SetDefaultRowHeight(defaultRowHeight_);
    keepHighlightWithoutFocus();
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::setUpView() {
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setTracking(true);
    // The value column runs past the visible area by design; nothing may scroll it into view.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        // setRange emits rangeChanged again, this time with a maximum of 0, and this test ends the
        // recursion there.
        if (maximum != 0) {
            horizontalScrollBar()->setRange(0, 0);
        }
    });
    connect(header_, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Only a resize that did not come from applySectionWidth is stored. The range check
        // matters because SetColCount changes the model before it resizes colWidths_.
        if (!applyingWidth_ && col >= 0 && col < int(colWidths_.size())) {
            colWidths_[std::size_t(col)] = size - GridLineWidth();
        }
    });
    connect(header_, &GridHeader::MouseDown, this, [this] { widthsAtPress_ = colWidths_; });
    connect(header_, &GridHeader::MouseUp, this, [this] {
        // The restored width is in place before MouseUp is emitted, so a listener that reads
        // ColWidths never sees the rejected one.
        undoTooNarrowDrag();
        emit MouseUp();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, &TStringGrid::keepOneRowSelected);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &TStringGrid::keepOneRowSelected);
}

void TStringGrid::keepHighlightWithoutFocus() {
    QPalette colours = palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        const QColor active = colours.color(QPalette::Active, role);
        colours.setColor(QPalette::Inactive, role, active);
    }
    setPalette(colours);
}

void TStringGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // The setPalette call in keepHighlightWithoutFocus raises PaletteChange, a different event, so
    // answering only this type keeps the handler from calling itself.
    if (event->type() == QEvent::ApplicationPaletteChange) {
        keepHighlightWithoutFocus();
    }
}

// The column keeps the width it had when the drag began.
void TStringGrid::undoTooNarrowDrag() {
    for (std::size_t col = 0; col < colWidths_.size() && col < widthsAtPress_.size(); ++col) {
        const int dragged = colWidths_[col];
        // A column pressed at 64 and released at 1 goes back to 64; released at 2 it stays at 2.
        // One that was already this narrow and did not change is left alone.
        if (dragged != widthsAtPress_[col] && dragged <= kNarrowestDraggedWidth) {
            SetColWidths(int(col), widthsAtPress_[col]);
        }
    }
}

void TStringGrid::keepOneRowSelected() {
    // An empty model must stop here, since std::clamp needs its lower bound not to exceed its
    // upper one. Without a current index the row is -1, which is clamped to 0, the first data row.
    if (model_->rowCount() > 0 && !selectionModel()->hasSelection()) {
        const int row = std::clamp(currentIndex().row(), 0, model_->rowCount() - 1);
        selectRow(row);
    }
}

// Whatever the keys or clicks, the selection stays one whole row: nothing toggles or extends it.
QItemSelectionModel::SelectionFlags TStringGrid::selectionCommand(const QModelIndex& index,
                                                                  const QEvent*) const {
    // A click on the empty area below the rows gives an invalid index and leaves the selection as
    // it was.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                           : QItemSelectionModel::NoUpdate;
}

int TStringGrid::ColCount() const {
    return model_->GridColCount();
}

void TStringGrid::SetColCount(int count) {
    count = std::max(count, 1);
    model_->SetGridColCount(count);
    // Columns that remain keep their widths and new ones take the default. Going from 5 columns to
    // 3 and back to 5 therefore loses the old widths of the last two.
    colWidths_.resize(std::size_t(count), defaultColWidth_);
    for (int col = 0; col < count; ++col) {
        applySectionWidth(col);
    }
}

int TStringGrid::RowCount() const {
    return model_->GridRowCount();
}

void TStringGrid::SetRowCount(int count) {
    // The count includes the header row, so 2 is the least: the header and one data row.
    if (count < 2) {
        throw Exception("Fixed row count must be less than row count");
    }
    model_->SetGridRowCount(count);
}

void TStringGrid::checkCell(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) {
        throw Exception("Grid index out of range");
    }
}

void TStringGrid::SetCells(int col, int row, std::string_view text) {
    checkCell(col, row);
    model_->SetCellCopy(col, row, text);
}

void TStringGrid::SetCellsView(int col, int row, std::string_view text) {
    checkCell(col, row);
    model_->SetCellView(col, row, text);
}

int TStringGrid::ColWidths(int col) const {
    // Row 0 exists in each grid that has had its row count set, so this checks the column alone.
    checkCell(col, 0);
    return colWidths_[std::size_t(col)];
}

void TStringGrid::SetColWidths(int col, int width) {
    checkCell(col, 0);
    if (colWidths_[std::size_t(col)] == width) {
        return;
    }
    colWidths_[std::size_t(col)] = width;
    applySectionWidth(col);
}

// The section is the width plus the grid line, but not below 0. With a line of 1, a width of -5
// gives a section of 0; applyingWidth_ keeps the resize handler from replacing the stored -5 with
// -1.
void TStringGrid::applySectionWidth(int col) {
    applyingWidth_ = true;
    header_->resizeSection(col, std::max(0, colWidths_[std::size_t(col)] + GridLineWidth()));
    applyingWidth_ = false;
}

// Overwrites the width of every existing column, dragged ones included; columns added later start
// with it too.
void TStringGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = width;
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    for (int col = 0; col < ColCount(); ++col) {
        applySectionWidth(col);
    }
}

void TStringGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = height;
    // A height of 18 with a line of 1 gives rows 19 pixels apart, and the header gets the same
    // height. The pitch never falls below 1.
    const int pitch = std::max(1, height + GridLineWidth());
    verticalHeader()->setDefaultSectionSize(pitch);
    header_->setFixedHeight(pitch);
    viewport()->update();
}

int TStringGrid::Row() const {
    // Without a current index this gives 1, the first data row, never the header's 0.
    return std::max(currentIndex().row(), 0) + 1;
}

void TStringGrid::SetRow(int row) {
    checkCell(0, row);
    // checkCell accepts row 0, since the header has cells, but the header cannot be selected.
    if (row < 1) {
        throw Exception("Grid index out of range");
    }
    selectRow(row - 1);
}

void TStringGrid::BeginUpdate() {
    model_->BeginUpdate();
}

void TStringGrid::EndUpdate() {
    model_->EndUpdate();
}

// A copy of the current cell is Qt's default; the window's own copy must get Ctrl+C instead.
void TStringGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex TStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int rows = model_->rowCount();
    // Home and End go to the first and last data row in the current column, whatever the
    // modifiers, where Qt would move along the row. An empty model is left to Qt.
    if ((cursorAction == MoveHome || cursorAction == MoveEnd) && rows > 0) {
        const int column = std::max(currentIndex().column(), 0);
        return model_->index(cursorAction == MoveHome ? 0 : rows - 1, column);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void TStringGrid::keyboardSearch(const QString& search) {
    if (search.isEmpty()) {
        return;
    }
    // Letters typed in quick succession form one prefix: "d" then "e" looks for "de". After a
    // longer pause the search starts afresh.
    if (!typing_.isValid() || typing_.elapsed() > QApplication::keyboardInputInterval()) {
        typed_.clear();
    }
    typed_ += search;
    typing_.start();
    const std::u16string prefix = typed_.toStdU16String();
    const Collator& collator = Collator::UserDefault();
    const TextDecoder& decoder = TextDecoder::UserDefault();
    // Each search starts at the first data row, so the topmost match wins wherever the selection
    // is. Without a match the selection stays.
    for (int row = 1; row < RowCount(); ++row) {
        const std::u16string name = decoder.Decode(model_->Cell(0, row));
        if (name.size() >= prefix.size() &&
            collator.CompareText(std::u16string_view(name).substr(0, prefix.size()), prefix) == 0) {
            SetRow(row);
            scrollTo(model_->index(row - 1, 0));
            return;
        }
    }
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    emit MouseUp();
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // A change of height alone is not announced.
    if (event->size().width() != event->oldSize().width()) {
        emit WidthChanged();
    }
}

}  // namespace vcl
