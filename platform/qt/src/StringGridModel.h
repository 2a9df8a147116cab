#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace vcl {

// The cells of a string grid. Grid row 0 is the header (the model's horizontal header data);
// grid row r >= 1 is model row r - 1. Cells hold bytes; the view asks for their visible text.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int GridRowCount() const { return int(dataRows_) + 1; }
    int GridColCount() const { return int(columns_.size()); }
    void SetGridRowCount(int count);
    void SetGridColCount(int count);

    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);

    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate();

private:
    // Each column holds its header text first, then one string per data row.
    std::vector<std::vector<std::string>> columns_;
    std::size_t dataRows_ = 0;
    int updateDepth_ = 0;
    int dirtyFirst_ = -1;
    int dirtyLast_ = -1;
    bool headerDirty_ = false;

    void markChanged(int row);
};

}  // namespace vcl
