/*
 * Stores a grid's texts by column and serves them to Qt views, decoding them on request. Both
 * setters end in Place, which frees the old bytes if the model owns them, and reports a visible
 * change to MarkChanged. That widens one range of dirty rows, which EndUpdate emits as a single
 * dataChanged when the outermost update closes, or at once outside an update. Ownership is a flag
 * bit in the cell's size, so cells must pass through Release before they are dropped.
 */
#include "StringGridModel.h"

#include "vcl/Exception.h"
#include "vcl/VisibleText.h"

#include <algorithm>

namespace vcl {

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

StringGridModel::~StringGridModel() {
    // CellText has no destructor, so the model's own copies must be freed by hand.
    for (Column& column : columns_) {
        ReleaseFrom(column, 0);
    }
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(dataRows_);
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GridColCount();
}

namespace {

QVariant textFor(std::string_view cell, int role) {
    switch (role) {
        case Qt::DisplayRole:
            return FromAnsi(cell);
        case Qt::AccessibleTextRole:
            return AccessibleText(cell);
        default:
            return {};
    }
}

// A cell counts its bytes in 31 bits.
uint32_t checkedSize(std::size_t size) {
    // Bit 31 is kOwnCopy, so the longest text is 2147483647 bytes; a longer one would set the flag
    // by its size alone.
    if (size >= std::size_t{1} << 31) {
        throw Exception("Text too long for a grid cell");
    }
    return uint32_t(size);
}

}  // namespace

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    return textFor(Cell(index.column(), index.row() + 1), role);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= GridColCount()) {
        return {};
    }
    return textFor(Cell(section, 0), role);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void StringGridModel::SetGridRowCount(int count) {
    // count includes the header and must be at least 1: 5 gives 4 data rows.
    const std::size_t rows = std::size_t(count - 1);
    if (rows == dataRows_) {
        return;
    }
    if (rows > dataRows_) {
        beginInsertRows({}, int(dataRows_), int(rows) - 1);
        // The columns need not grow: Cell returns an empty text for rows beyond what was written.
        dataRows_ = rows;
        endInsertRows();
        return;
    }
    beginRemoveRows({}, int(rows), int(dataRows_) - 1);
    for (Column& column : columns_) {
        // The header is at index 0 of a column, so rows + 1 is the first index to go.
        ReleaseFrom(column, rows + 1);
    }
    dataRows_ = rows;
    endRemoveRows();
}

void StringGridModel::SetGridColCount(int count) {
    const int old = GridColCount();
    if (count == old) {
        return;
    }
    if (count > old) {
        beginInsertColumns({}, old, count - 1);
        columns_.resize(std::size_t(count));
        endInsertColumns();
    } else {
        beginRemoveColumns({}, count, old - 1);
        for (std::size_t col = std::size_t(count); col < columns_.size(); ++col) {
            // Must precede the resize, which would drop the pointers without freeing their bytes.
            ReleaseFrom(columns_[col], 0);
        }
        columns_.resize(std::size_t(count));
        endRemoveColumns();
    }
}

// col must be in range, as it is not checked; a row past the column's written part reads as empty.
std::string_view StringGridModel::Cell(int col, int row) const {
    const Column& column = columns_[std::size_t(col)];
    return std::size_t(row) < column.size() ? column[std::size_t(row)].View() : std::string_view();
}

// An empty text needs no copy; an equal copy is kept.
void StringGridModel::SetCellCopy(int col, int row, std::string_view text) {
    if (text.empty()) {
        SetCellView(col, row, text);
        return;
    }
    CellText& cell = CellAt(col, row);
    // An equal text held as a view does not count, since its bytes belong to the caller and may
    // go.
    if ((cell.size & kOwnCopy) != 0 && cell.View() == text) {
        return;
    }
    const uint32_t size = checkedSize(text.size());
    // Copied before Place releases the old bytes, so text may be a view of this same cell.
    char* copy = new char[size];
    std::copy(text.begin(), text.end(), copy);
    Place(cell, row, {copy, size | kOwnCopy});
}

// An empty cell never written stays unwritten.
void StringGridModel::SetCellView(int col, int row, std::string_view text) {
    const uint32_t size = checkedSize(text.size());
    if (size == 0 && Cell(col, row).empty()) {
        return;
    }
    // An emptied cell keeps no pointer into the caller's memory.
    Place(CellAt(col, row), row, {size == 0 ? nullptr : text.data(), size});
}

// Room for every row at the column's first write beyond it, as a fill writes them all; room
// not yet written takes no memory.
StringGridModel::CellText& StringGridModel::CellAt(int col, int row) {
    Column& column = columns_[std::size_t(col)];
    if (std::size_t(row) >= column.size()) {
        column.reserve(std::max(column.capacity(), dataRows_ + 1));
        // Skipped rows become empty cells: a first write to row 5 makes indexes 0 to 5. Growing
        // may move the cells, so a reference from here holds until the column next changes size.
        column.resize(std::size_t(row) + 1);
    }
    return column[std::size_t(row)];
}

void StringGridModel::Place(CellText& cell, int row, CellText text) {
    // Compared before Release, while the old bytes can still be read. Equal text at another
    // address replaces the pointer without a repaint.
    const bool changed = cell.View() != text.View();
    Release(cell);
    cell = text;
    if (changed) {
        MarkChanged(row);
    }
}

void StringGridModel::Release(const CellText& cell) {
    if (cell.size & kOwnCopy) {
        delete[] cell.data;
    }
}

// Drops the cells from row first on, and the room they took.
void StringGridModel::ReleaseFrom(Column& column, std::size_t first) {
    for (std::size_t row = first; row < column.size(); ++row) {
        Release(column[row]);
    }
    column.resize(std::min(column.size(), first));
    column.shrink_to_fit();  // a shorter list's fill reserves afresh
}

void StringGridModel::MarkChanged(int row) {
    if (row == 0) {
        headerDirty_ = true;
    } else {
        // Rows here are grid rows, from 1 up, so -1 can stand for none.
        dirtyFirst_ = dirtyFirst_ < 0 ? row : std::min(dirtyFirst_, row);
        dirtyLast_ = std::max(dirtyLast_, row);
    }
    // Outside an update the depth is 0, and EndUpdate emits without counting down.
    if (updateDepth_ == 0) {
        EndUpdate();
    }
}

void StringGridModel::EndUpdate() {
    if (updateDepth_ > 0 && --updateDepth_ > 0) {
        return;
    }
    if (headerDirty_) {
        headerDirty_ = false;
        emit headerDataChanged(Qt::Horizontal, 0, GridColCount() - 1);
    }
    if (dirtyFirst_ > 0) {
        const int first = dirtyFirst_ - 1;
        // Rows may have gone since they were marked: for grid rows 3 to 7 with 4 data rows left,
        // model rows 2 to 3 are reported; with 2 left, nothing is.
        const int last = std::min(dirtyLast_, int(dataRows_)) - 1;
        // Reset before the signal, so that a slot which sets cells starts a new range.
        dirtyFirst_ = dirtyLast_ = -1;
        if (first <= last) {
            emit dataChanged(index(first, 0), index(last, GridColCount() - 1), {Qt::DisplayRole});
        }
    }
}

}  // namespace vcl
