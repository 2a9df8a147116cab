#include "StringGridModel.h"

#include "vcl/Exception.h"
#include "vcl/VisibleText.h"

#include <algorithm>
#include <limits>

namespace vcl {

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent), stores_(1) {}

StringGridModel::~StringGridModel() = default;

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

// A cell counts its bytes in 32 bits.
void checkedSize(std::size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) {
        throw Exception("Text too long for a grid cell");
    }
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
    const std::size_t rows = std::size_t(count - 1);
    if (rows == dataRows_) {
        return;
    }
    if (rows > dataRows_) {
        beginInsertRows({}, int(dataRows_), int(rows) - 1);
        dataRows_ = rows;
        endInsertRows();
        return;
    }
    beginRemoveRows({}, int(rows), int(dataRows_) - 1);
    for (Column& column : columns_) {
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
            ReleaseFrom(columns_[col], 0);
        }
        columns_.resize(std::size_t(count));
        endRemoveColumns();
    }
}

std::string_view StringGridModel::Cell(int col, int row) const {
    const Column& column = columns_[std::size_t(col)];
    return std::size_t(row) < column.size() ? column[std::size_t(row)].View() : std::string_view();
}

void StringGridModel::SetCell(int col, int row, std::string text) {
    if (Cell(col, row) == text) {
        return;
    }
    CellText& cell = CellAt(col, row);
    if (text.empty()) {
        Place(cell, row, {});
        return;
    }
    checkedSize(text.size());
    auto owned = std::make_shared<const std::string>(std::move(text));
    const std::string_view bytes(*owned);
    Place(cell, row, {bytes.data(), uint32_t(bytes.size()), NewStore(std::move(owned))});
}

void StringGridModel::SetCell(int col, int row, std::string_view text,
                              const std::shared_ptr<const void>& owner) {
    CellText& cell = CellAt(col, row);
    if (text.empty()) {
        Place(cell, row, {});
        return;
    }
    checkedSize(text.size());
    Place(cell, row, {text.data(), uint32_t(text.size()), SharedStore(owner)});
}

// Room for every row at the column's first write beyond it, as a fill writes them all; room
// not yet written takes no memory.
StringGridModel::CellText& StringGridModel::CellAt(int col, int row) {
    Column& column = columns_[std::size_t(col)];
    if (std::size_t(row) >= column.size()) {
        column.reserve(std::max(column.capacity(), dataRows_ + 1));
        column.resize(std::size_t(row) + 1);
    }
    return column[std::size_t(row)];
}

// The new text is counted before the old one is let go, in case both are in the same store.
// Equal bytes from another owner still replace the old ones, so that the old owner can go.
void StringGridModel::Place(CellText& cell, int row, CellText text) {
    const bool changed = cell.View() != text.View();
    if (text.store != 0) {
        ++stores_[text.store].cells;
    }
    Release(cell);
    cell = text;
    if (changed) {
        markChanged(row);
    }
}

// A fill sets its cells from one owner after another, so the last one is looked up first.
uint32_t StringGridModel::SharedStore(const std::shared_ptr<const void>& owner) {
    if (!owner) {
        return 0;
    }
    if (lastShared_ != 0 && stores_[lastShared_].owner == owner) {
        return lastShared_;
    }
    if (const auto found = sharedStores_.find(owner.get()); found != sharedStores_.end()) {
        return lastShared_ = found->second;
    }
    const uint32_t store = NewStore(owner);
    try {
        sharedStores_.emplace(owner.get(), store);
    } catch (...) {
        FreeStore(store);
        throw;
    }
    return lastShared_ = store;
}

// Every store can be freed again without asking for memory.
uint32_t StringGridModel::NewStore(std::shared_ptr<const void> owner) {
    if (freeStores_.empty()) {
        freeStores_.reserve(stores_.size() + 1);
        stores_.push_back({std::move(owner), 0});
        return uint32_t(stores_.size() - 1);
    }
    const uint32_t store = freeStores_.back();
    freeStores_.pop_back();
    stores_[store] = {std::move(owner), 0};
    return store;
}

void StringGridModel::FreeStore(uint32_t store) {
    stores_[store].owner.reset();
    if (lastShared_ == store) {
        lastShared_ = 0;
    }
    freeStores_.push_back(store);
}

void StringGridModel::Release(const CellText& cell) {
    if (cell.store == 0 || --stores_[cell.store].cells > 0) {
        return;
    }
    const void* owner = stores_[cell.store].owner.get();
    if (const auto found = sharedStores_.find(owner);
        found != sharedStores_.end() && found->second == cell.store) {
        sharedStores_.erase(found);
    }
    FreeStore(cell.store);
}

// Drops the cells from row first on, and the room they took.
void StringGridModel::ReleaseFrom(Column& column, std::size_t first) {
    for (std::size_t row = first; row < column.size(); ++row) {
        Release(column[row]);
    }
    column.resize(std::min(column.size(), first));
    column.shrink_to_fit();  // a shorter list's fill reserves afresh
}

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
        const int last = std::min(dirtyLast_, int(dataRows_)) - 1;
        dirtyFirst_ = dirtyLast_ = -1;
        if (first <= last) {
            emit dataChanged(index(first, 0), index(last, GridColCount() - 1), {Qt::DisplayRole});
        }
    }
}

}  // namespace vcl
