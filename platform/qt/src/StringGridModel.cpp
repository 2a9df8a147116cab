/*
 * Keeps a grid's text column by column and serves it to Qt views. SetCell notes the touched rows
 * in one dirty range, and the change signals go out at once or, between BeginUpdate and EndUpdate,
 * when the outermost update ends. Resizing is announced immediately, even inside an update.
 */
#include "StringGridModel.h"

#include "vcl/VisibleText.h"

#include <algorithm>

namespace vcl {

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent is a cell, and cells of a table have no children.
int StringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(dataRows_);
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GridColCount();
}

namespace {

QVariant textFor(const std::string& cell, int role) {
    switch (role) {
        case Qt::DisplayRole:
            return FromAnsi(cell);
        case Qt::AccessibleTextRole:
            return AccessibleText(cell);
        default:
            return {};
    }
}

}  // namespace

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // Model row 0 is the second string of its column, after the header text.
    return textFor(columns_[std::size_t(index.column())][std::size_t(index.row()) + 1], role);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= GridColCount()) {
        return {};
    }
    return textFor(columns_[std::size_t(section)].front(), role);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// The count includes the header, so 5 gives 4 data rows. Going from 4 data rows to 2 announces the
// removal of model rows 2 to 3. Qt needs the begin call before the columns change and the end call
// after dataRows_ is updated.
void StringGridModel::SetGridRowCount(int count) {
    const std::size_t rows = std::size_t(count - 1);
    if (rows == dataRows_) {
        return;
    }
    const bool growing = rows > dataRows_;
    if (growing) {
        beginInsertRows({}, int(dataRows_), int(rows) - 1);
    } else {
        beginRemoveRows({}, int(rows), int(dataRows_) - 1);
    }
    for (auto& column : columns_) {
        column.resize(rows + 1);
    }
    dataRows_ = rows;
    if (growing) {
        endInsertRows();
    } else {
        endRemoveRows();
    }
}

void StringGridModel::SetGridColCount(int count) {
    const int old = GridColCount();
    if (count == old) {
        return;
    }
    if (count > old) {
        beginInsertColumns({}, old, count - 1);
        // New columns get a header string as well, so each column stays dataRows_ + 1 long.
        columns_.resize(std::size_t(count), std::vector<std::string>(dataRows_ + 1));
        endInsertColumns();
    } else {
        beginRemoveColumns({}, count, old - 1);
        columns_.resize(std::size_t(count));
        endRemoveColumns();
    }
}

const std::string& StringGridModel::Cell(int col, int row) const {
    return columns_[std::size_t(col)][std::size_t(row)];
}

void StringGridModel::SetCell(int col, int row, std::string text) {
    std::string& cell = columns_[std::size_t(col)][std::size_t(row)];
    if (cell == text) {
        return;
    }
    cell = std::move(text);
    markChanged(row);
}

// Takes a grid row. Outside an update it flushes straight away through EndUpdate, which then has
// no depth to count down.
void StringGridModel::markChanged(int row) {
    if (row == 0) {
        headerDirty_ = true;
    } else {
        dirtyFirst_ = dirtyFirst_ < 0 ? row : std::min(dirtyFirst_, row);
        dirtyLast_ = std::max(dirtyLast_, row);
    }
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
        // Grid rows 3 to 7 become model rows 2 to 6. Rows may have been removed since they were
        // marked: with 4 data rows left the range ends at model row 3, and with 2 left it is empty
        // and no signal is sent.
        const int last = std::min(dirtyLast_, int(dataRows_)) - 1;
        dirtyFirst_ = dirtyLast_ = -1;
        if (first <= last) {
            emit dataChanged(index(first, 0), index(last, GridColCount() - 1), {Qt::DisplayRole});
        }
    }
}

}  // namespace vcl
