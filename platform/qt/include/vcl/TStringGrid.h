#pragma once

#include <QElapsedTimer>
#include <QTableView>

#include <string_view>
#include <vector>

namespace vcl {

class StringGridModel;
class GridHeader;

// A grid of 8-bit strings whose row 0 is a fixed header row and whose other rows are data rows:
// grid row r is view row r - 1. One whole row is always highlighted, in the same colours with
// and without the focus; cells are read-only; the grid never scrolls sideways. A column is
// resized only by dragging its divider in the header: a drag that would leave it 1 pixel wide
// or narrower is ignored, and a double click on the divider does nothing. Keys move the
// highlight (Home and End to the first and last row); typing the first letters of a text of
// column 0 moves it to the first row whose text begins with them, compared as the string list
// compares. The grid has no copy of its own: Ctrl+C is left to the window. Sizes are in pixels; a
// column width excludes the grid line after it.
class TStringGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)

public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const;
    // New columns get DefaultColWidth. At least one column.
    void SetColCount(int count);

    // Header row included, so at least 2; a smaller count throws vcl::Exception.
    int RowCount() const;
    void SetRowCount(int count);

    // Writes the cell at col 0..ColCount-1, row 0..RowCount-1, else throws vcl::Exception. Row 0
    // is the header. A cell never written, or dropped with its row, is empty. A text of 2 GiB or
    // more throws vcl::Exception.
    void SetCells(int col, int row, std::string_view text);
    // The same without a copy, for large fills from texts held elsewhere: the cell refers to
    // text's bytes, which the caller keeps alive and unchanged until the cell is set anew or its
    // row or column goes.
    void SetCellsView(int col, int row, std::string_view text);

    // The width is kept as given, zero or negative included; the view shows no less than nothing.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);

    // Setting it gives every column this width.
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);

    // Every row, the header row included, has this height; the grid line is drawn below it.
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);

    int GridLineWidth() const { return 1; }

    // The highlighted grid row, 1..RowCount-1.
    int Row() const;
    void SetRow(int row);

    // Cell writes between these two repaint once, at the end, instead of cell by cell.
    void BeginUpdate();
    void EndUpdate();

    // BeginUpdate for the scope's life, EndUpdate also when an exception leaves it.
    class UpdateScope {
    public:
        explicit UpdateScope(TStringGrid& grid) : grid_(grid) { grid_.BeginUpdate(); }
        ~UpdateScope() { grid_.EndUpdate(); }
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;

    private:
        TStringGrid& grid_;
    };

signals:
    // A mouse button was released over the grid or its header, after the grid handled it.
    void MouseUp();
    // The grid's own width changed (not only its height, as when a strip above it comes or goes).
    void WidthChanged();

public slots:
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void setUpView();
    void keepHighlightWithoutFocus();
    void applySectionWidth(int col);
    void undoTooNarrowDrag();
    void keepOneRowSelected();
    void checkCell(int col, int row) const;

    StringGridModel* model_;
    GridHeader* header_;
    std::vector<int> colWidths_;
    std::vector<int> widthsAtPress_;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    bool applyingWidth_ = false;
    QString typed_;  // what keyboardSearch has been given in one burst of typing
    QElapsedTimer typing_;
};

}  // namespace vcl
