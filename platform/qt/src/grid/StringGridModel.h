#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vcl {

// The cells of a string grid. Grid row 0 is the header (the model's horizontal header data);
// grid row r >= 1 is model row r - 1. Cells hold bytes; the view asks for their visible text,
// decoded when asked. A cell refers to its bytes rather than holding them: a text set as a
// string is kept for that cell alone, a shared text stays where its owner keeps it, and the
// model holds each owner as long as any cell refers to it. Cells never written take no room.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringGridModel(QObject* parent = nullptr);
    ~StringGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int GridRowCount() const { return int(dataRows_) + 1; }
    int GridColCount() const { return int(columns_.size()); }
    void SetGridRowCount(int count);
    void SetGridColCount(int count);

    // Valid until the cell is next set, or its row or column goes.
    std::string_view Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);
    // text stays where it is, unchanged, while owner lives (a null owner: for the program's
    // life). Throws vcl::Exception for a text of 4 GiB or more.
    void SetCell(int col, int row, std::string_view text, const std::shared_ptr<const void>& owner);

    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate();

private:
    // Where a cell's bytes are and who keeps them: store 0 is the program's own memory.
    struct CellText {
        const char* data = nullptr;
        uint32_t size = 0;
        uint32_t store = 0;
        std::string_view View() const { return {data, size}; }
    };
    struct Store {
        std::shared_ptr<const void> owner;
        std::size_t cells = 0;
    };
    // Each column holds its header text first, then one cell per data row, as far as written.
    using Column = std::vector<CellText>;

    CellText& CellAt(int col, int row);
    void Place(CellText& cell, int row, CellText text);
    uint32_t SharedStore(const std::shared_ptr<const void>& owner);
    uint32_t NewStore(std::shared_ptr<const void> owner);
    void FreeStore(uint32_t store);
    void Release(const CellText& cell);
    void ReleaseFrom(Column& column, std::size_t first);
    void markChanged(int row);

    std::vector<Column> columns_;
    std::vector<Store> stores_;
    std::vector<uint32_t> freeStores_;
    std::unordered_map<const void*, uint32_t> sharedStores_;
    uint32_t lastShared_ = 0;
    std::size_t dataRows_ = 0;
    int updateDepth_ = 0;
    int dirtyFirst_ = -1;
    int dirtyLast_ = -1;
    bool headerDirty_ = false;
};

}  // namespace vcl
