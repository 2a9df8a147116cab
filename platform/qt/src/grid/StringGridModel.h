#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vcl {

// The cells of a string grid. Grid row 0 is the header (the model's horizontal header data);
// grid row r >= 1 is model row r - 1. Cells hold bytes; the view asks for their visible text,
// decoded when asked. A cell refers to its bytes rather than holding them: a text set as a
// string is copied for that cell alone, a text set as a view stays where its caller keeps it.
// Cells never written take no room, and a written one 12 bytes beside its text.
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
    // Both throw vcl::Exception for a text of 2 GiB or more.
    void SetCellCopy(int col, int row, std::string_view text);
    // text must stay where it is, unchanged, until the cell is set anew or its row or column goes.
    void SetCellView(int col, int row, std::string_view text);

    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate();

private:
    // Where a cell's bytes are; kOwnCopy in size marks the model's own copy of them. Packed, as
    // a grid holds one per cell.
#pragma pack(push, 4)
    struct CellText {
        const char* data = nullptr;
        uint32_t size = 0;
        std::string_view View() const { return {data, size & ~kOwnCopy}; }
    };
#pragma pack(pop)
    static constexpr uint32_t kOwnCopy = uint32_t{1} << 31;
    // Each column holds its header text first, then one cell per data row, as far as written.
    using Column = std::vector<CellText>;

    CellText& CellAt(int col, int row);
    void Place(CellText& cell, int row, CellText text);
    static void Release(const CellText& cell);
    static void ReleaseFrom(Column& column, std::size_t first);
    void MarkChanged(int row);

    std::vector<Column> columns_;
    std::size_t dataRows_ = 0;
    int updateDepth_ = 0;
    int dirtyFirst_ = -1;
    int dirtyLast_ = -1;
    bool headerDirty_ = false;
};

}  // namespace vcl
