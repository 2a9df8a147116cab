// The variable grid: what each row shows, the row height that follows the font, the value
// column that follows the window, and how the grid looks and reads.
#include "FormTestSupport.h"
#include "Tarvik01.h"
#include "vcl/TFontDialog.h"
#include "vcl/TStringGrid.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>

#include <memory>
#include <utility>

using Lines = std::vector<std::string>;
using Rows = std::vector<std::pair<std::string, std::string>>;
// Both aliases need a metatype because QTest stores the cells of a data table in QVariant;
// addColumn and QFETCH would not compile without it. The macro has to stand at global scope, so it
// sits outside the unnamed namespace.
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(Rows)

namespace {

// A shown main window over a block of the test's own.
struct ShownWindow {
    // The window loads once under its own starting order, which the tests with sorted = true
    // expect to be sorted. That argument sets nothing itself; only false triggers a second load,
    // in block order.
    explicit ShownWindow(Lines lines, bool sorted = true) : environment{std::move(lines)} {
        window = std::make_unique<TMainWindow>(environment.Source());
        window->resize(600, 400);
        window->show();
        if (!sorted) {
            Reload(false);
        }
    }

    // The flag is set before the list is read and the grid filled, so both steps run under the new
    // order. Lines changed in the environment since the last load show up only after this call.
    void Reload(bool sorted) {
        window->ListSorted = sorted;
        window->ReadEnvironment();
        window->FillGrid();
    }

    vcl::TStringGrid& Grid() const { return *window->StringGrid; }

    // Row 0 is the header, so the data starts at row 1. An empty list still yields one pair of
    // empty strings, because the grid keeps one data row.
    Rows DataRows() const {
        Rows rows;
        for (int row = 1; row < Grid().RowCount(); ++row) {
            rows.emplace_back(ShownText(Grid(), 0, row), ShownText(Grid(), 1, row));
        }
        return rows;
    }

    // Declared before the window on purpose: it is built first, as the window's constructor takes
    // its Source(), and destroyed last, so the window never outlives it. Swapping the two members
    // would break both.
    FakeEnvironment environment;
    std::unique_ptr<TMainWindow> window;
};

// Whether the cell of this view row and column shows anything but its background.
bool inked(const vcl::TStringGrid& grid, int viewRow, int col) {
    // Clipped to the viewport, because part of a cell can lie outside the visible area and only
    // painted pixels can be judged.
    const QRect cell = grid.visualRect(grid.model()->index(viewRow, col)) &
                       QRect(QPoint(0, 0), grid.viewport()->size());
    const QImage image = grid.viewport()->grab(cell).toImage();
    // The bottom right pixel is taken as the background and one differing pixel counts as ink, so
    // the text must leave that corner free.
    const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

// The pixels of the header row, as painted.
QImage headerImage(const vcl::TStringGrid& grid) {
    return grid.horizontalHeader()->viewport()->grab().toImage();
}

// A mouse drag in the header from x0 to x1, at half its height.
void dragHeader(const vcl::TStringGrid& grid, int x0, int x1) {
    // The header is a scroll area and gets its mouse events through its viewport, so that is where
    // they are sent. The stop halfway makes the drag arrive as several moves, as from a real
    // mouse.
    QWidget* header = grid.horizontalHeader()->viewport();
    const int y = grid.horizontalHeader()->height() / 2;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(x0, y));
    QTest::mouseMove(header, QPoint((x0 + x1) / 2, y));
    QTest::mouseMove(header, QPoint(x1, y));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(x1, y));
}

// Counting from 1000 gives all names four digits up to 9000 lines, V1000 to V9999, so text order
// equals numeric order. Beyond that V10000 sorts before V1001; the test with 20000 lines depends
// only on the count and on a name that sorts before V.
Lines numberedLines(int count) {
    Lines lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(std::string("V")
                            .append(std::to_string(1000 + i))
                            .append("=")
                            .append(std::to_string(i)));
    }
    return lines;
}

}  // namespace

// QTest runs each private slot as a test, and a slot ending in _data fills the table for the slot
// of the same name. Each run builds its own ShownWindow, so tests can't affect one another through
// the grid.
class GridTest : public QObject {
    Q_OBJECT

private slots:
    void rowsShowTheNameAndTheValueForIt_data() {
        QTest::addColumn<Lines>("block");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("empty value") << Lines{"TEMP="} << true << Rows{{"TEMP", ""}};
        QTest::newRow("later = belong to the value")
            << Lines{"X=1=2"} << true << Rows{{"X", "1=2"}};
        // Names that differ only in case show the value of the first of them in list order.
        QTest::newRow("case variants, block order")
            << Lines{"PATH=b", "Path=a"} << false << Rows{{"PATH", "b"}, {"Path", "b"}};
        // Compared without case, "path=a" comes before "path=b", so Path leads the list. The value
        // is looked up by name, again without case, and the first match gives "a" for both rows.
        QTest::newRow("case variants, sorted")
            << Lines{"PATH=b", "Path=a"} << true << Rows{{"Path", "a"}, {"PATH", "a"}};
        // Lines equal but for case stand in reverse block order when sorted.
        QTest::newRow("equal lines, sorted")
            << Lines{"x=A", "X=a"} << true << Rows{{"X", "a"}, {"x", "a"}};
        // The same two lines unsorted: x=A now comes first, so both rows show A.
        QTest::newRow("equal lines, block order")
            << Lines{"x=A", "X=a"} << false << Rows{{"x", "A"}, {"X", "A"}};
        QTest::newRow("identical lines stay")
            << Lines{"A=1", "A=1"} << true << Rows{{"A", "1"}, {"A", "1"}};
        // The name ends at the first =, so both names are empty. Looking up the empty name finds
        // the first such line, and the second row shows the C: text instead of its own D: text.
        QTest::newRow("lines beginning with =") << Lines{"=C:=C:\\WORK", "=D:=D:\\DATA"} << false
                                                << Rows{{"", "C:=C:\\WORK"}, {"", "C:=C:\\WORK"}};
        // A line without = also has an empty name, so its lookup lands on the line beginning with
        // =.
        QTest::newRow("no = after a line beginning with =")
            << Lines{"=C:=C:\\WORK", "LONELY"} << false
            << Rows{{"", "C:=C:\\WORK"}, {"", "C:=C:\\WORK"}};
        // Here no line begins with =, so the empty name finds nothing and the value stays empty.
        QTest::newRow("no = alone")
            << Lines{"LONELY", "A=1"} << false << Rows{{"", ""}, {"A", "1"}};
        QTest::newRow("control characters kept") << Lines{"A=x\ny\tz\x1b", "B\x7f=1"} << false
                                                 << Rows{{"A", "x\ny\tz\x1b"}, {"B\x7f", "1"}};
    }

    void rowsShowTheNameAndTheValueForIt() {
        QFETCH(Lines, block);
        QFETCH(bool, sorted);
        QFETCH(Rows, rows);
        ShownWindow shown(block, sorted);
        QCOMPARE(ShownText(shown.Grid(), 0, 0), std::string("Name"));
        QCOMPARE(ShownText(shown.Grid(), 1, 0), std::string("Value"));
        QCOMPARE(shown.DataRows(), rows);
    }

    void rowCountFollowsTheList_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("rowCount");
        QTest::newRow("empty keeps one empty row") << 0 << 2;
        QTest::newRow("one line") << 1 << 2;
        QTest::newRow("forty lines") << 40 << 41;
    }

    // RowCount() includes the header row and the model does not, hence the difference of one: 40
    // lines give 41 grid rows and 40 model rows. With no lines, the one remaining model row must
    // be blank in both columns.
    void rowCountFollowsTheList() {
        QFETCH(int, lines);
        QFETCH(int, rowCount);
        ShownWindow shown(numberedLines(lines));
        QCOMPARE(shown.Grid().RowCount(), rowCount);
        QCOMPARE(shown.Grid().model()->rowCount(), rowCount - 1);
        if (lines == 0) {
            QCOMPARE(shown.DataRows(), (Rows{{"", ""}}));
        }
    }

    void switchingTheOrderKeepsTheHighlightedRowNumber() {
        ShownWindow shown({"C=3", "A=1", "B=2"});
        // Sorted, row 3 is C. In block order C, A, B the same row number holds B: the highlight
        // stays with the position, not with the variable.
        shown.Grid().SetRow(3);
        QCOMPARE(ShownText(shown.Grid(), 0, 3), std::string("C"));
        shown.Reload(false);
        QCOMPARE(shown.Grid().Row(), 3);
        QCOMPARE(ShownText(shown.Grid(), 0, 3), std::string("B"));
        shown.Reload(true);
        QCOMPARE(shown.DataRows(), (Rows{{"A", "1"}, {"B", "2"}, {"C", "3"}}));
    }

    void aShorterListDropsTheRowsBeyondIt() {
        ShownWindow shown(numberedLines(10));
        // The window is already loaded with ten lines; the new block takes effect through the
        // reload, and the grid goes from 11 rows to 4.
        shown.environment.lines = numberedLines(3);
        shown.Reload(true);
        QCOMPARE(shown.Grid().RowCount(), 4);
        QCOMPARE(shown.Grid().model()->rowCount(), 3);
    }

    void longValuesAndManyLinesArriveWhole() {
        const std::string value(128 * 1024, 'v');
        Lines lines = numberedLines(20000);
        // BIG sorts before every V name, so it lands in grid row 1, which is view row 0 for
        // inked(). The 20001 lines and the header make 20002 rows.
        lines.push_back("BIG=" + value);
        ShownWindow shown(lines);
        QCOMPARE(shown.Grid().RowCount(), 20002);
        QCOMPARE(ShownText(shown.Grid(), 1, 1), value);
        QVERIFY(inked(shown.Grid(), 0, 1));
    }

    void rowHeightFollowsTheFont_data() {
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<int>("rowHeight");
        // A negative font height gets 4 pixels added to its size, 13 + 4 = 17 and 16 + 4 = 20,
        // while a positive height is the row height as it stands.
        QTest::newRow("-13") << -13 << 17;
        QTest::newRow("-16") << -16 << 20;
        QTest::newRow("15") << 15 << 15;
    }

    void rowHeightFollowsTheFont() {
        QFETCH(int, fontHeight);
        QFETCH(int, rowHeight);
        ShownWindow shown({"A=1", "B=2"});
        // Changing the dialog's font does nothing visible by itself; ApplyFont carries it over to
        // the grid.
        shown.window->FontDialog->Font.SetHeight(fontHeight);
        shown.window->ApplyFont();
        vcl::TStringGrid& grid = shown.Grid();
        QCOMPARE(grid.DefaultRowHeight(), rowHeight);
        // Every row, the header included, is that high plus the grid line below it.
        const int pitch = rowHeight + grid.GridLineWidth();
        QCOMPARE(grid.rowHeight(0), pitch);
        QCOMPARE(grid.rowHeight(1), pitch);
        QCOMPARE(grid.horizontalHeader()->height(), pitch);
    }

    void fontHeightIsAppliedToTheGrid() {
        ShownWindow shown({"A=1"});
        // The font before any change: a height of -13 reads as 13 pixels, just as -20 does below.
        QCOMPARE(shown.Grid().font().pixelSize(), 13);
        QCOMPARE(shown.Grid().font().family(), QStringLiteral("Arial"));
        shown.window->FontDialog->Font.SetHeight(-20);
        shown.window->ApplyFont();
        QCOMPARE(shown.Grid().font().pixelSize(), 20);
    }

    void valueColumnFillsTheRestOfTheGrid() {
        ShownWindow shown({"A=1"});
        vcl::TStringGrid& grid = shown.Grid();
        shown.window->resize(579, 300);
        QCOMPARE(grid.width(), 579);
        QCOMPARE(grid.ColWidths(0), 120);
        // The value column gets what is left after the name column and one pixel of grid line: 579
        // - 120 - 1 = 458.
        QCOMPARE(grid.ColWidths(1), 458);
        shown.window->resize(700, 300);
        QCOMPARE(grid.ColWidths(1), 700 - 120 - 1);
    }

    void draggingTheDividerRefitsTheValueColumnOnRelease() {
        ShownWindow shown({"A=1"});
        vcl::TStringGrid& grid = shown.Grid();
        shown.window->resize(579, 300);
        QWidget* header = grid.horizontalHeader()->viewport();
        // The last pixel of the first section, where the header lets a column be resized. The
        // section is 121 wide, 120 plus the grid line, so this is x = 120.
        const int divider = grid.horizontalHeader()->sectionSize(0) - 1;
        const int y = grid.horizontalHeader()->height() / 2;
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider, y));
        QTest::mouseMove(header, QPoint(divider + 40, y));
        QTest::mouseMove(header, QPoint(divider + 80, y));
        QCOMPARE(grid.ColWidths(0), 200);
        QCOMPARE(grid.ColWidths(1), 458);  // refitted on release only
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(divider + 80, y));
        // 579 - 200 - 1 = 378.
        QCOMPARE(grid.ColWidths(1), 378);
    }

    void aDoubleClickOnTheDividerChangesNothing() {
        // The name is too long for 120 pixels, so fitting the column to its contents, Qt's usual
        // answer to this double click, would visibly change the width.
        ShownWindow shown({"A_RATHER_LONG_NAME_INDEED_THAT_DOES_NOT_FIT=1"});
        vcl::TStringGrid& grid = shown.Grid();
        shown.window->resize(579, 300);
        QWidget* header = grid.horizontalHeader()->viewport();
        const QPoint divider(grid.horizontalHeader()->sectionSize(0) - 1,
                             grid.horizontalHeader()->height() / 2);
        QTest::mouseDClick(header, Qt::LeftButton, {}, divider);
        QCOMPARE(grid.ColWidths(0), 120);
        QCOMPARE(grid.horizontalHeader()->sectionSize(0), 121);
        QCOMPARE(grid.ColWidths(1), 458);
    }

    // A drag that would leave the name column 1 pixel wide or narrower is ignored.
    void aDragToANarrowColumnIsIgnored_data() {
        QTest::addColumn<int>("dragTo");
        QTest::addColumn<int>("width");
        QTest::newRow("two pixels are kept") << 2 << 2;
        QTest::newRow("one pixel") << 1 << 120;
        QTest::newRow("nothing") << 0 << 120;
    }

    void aDragToANarrowColumnIsIgnored() {
        QFETCH(int, dragTo);
        QFETCH(int, width);
        ShownWindow shown({"A=1"});
        vcl::TStringGrid& grid = shown.Grid();
        shown.window->resize(579, 300);
        const int divider = grid.horizontalHeader()->sectionSize(0) - 1;
        // The divider starts at x = 120, so the drag ends at x = dragTo and asks for exactly that
        // column width. For 2 the section becomes 3 pixels and the value column 579 - 2 - 1 = 576;
        // for 1 and 0 everything stays at 120 and 458.
        dragHeader(grid, divider, divider - 120 + dragTo);
        QCOMPARE(grid.ColWidths(0), width);
        QCOMPARE(grid.horizontalHeader()->sectionSize(0), width + grid.GridLineWidth());
        QCOMPARE(grid.ColWidths(1), 579 - width - 1);
    }

    void theHeaderRowTakesTheFontColour() {
        ShownWindow shown({"A=1"});
        const QColor red(255, 0, 0);
        // Grabs the header anew on each call and counts exact matches only, so blended edge pixels
        // of the letters don't count.
        const auto countRed = [&] {
            const QImage image = headerImage(shown.Grid());
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    count += image.pixelColor(x, y) == red;
                }
            }
            return count;
        };
        // Without this check, red already present in the header could pass for the new font
        // colour.
        QCOMPARE(countRed(), 0);
        // The colour value has red in its lowest byte, as VCL colours do, so 0x0000FF is red and
        // not blue.
        shown.window->FontDialog->Font.SetColor(0x0000FF);
        shown.window->ApplyFont();
        QVERIFY(countRed() > 10);
    }

    void aNameColumnWiderThanTheGridLeavesNoRoomAndNothingFails() {
        ShownWindow shown({"A=1"});
        vcl::TStringGrid& grid = shown.Grid();
        shown.window->resize(579, 300);
        for (int width : {578, 579, 700}) {
            grid.SetColWidths(0, width);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            // The result may reach zero or go below it: 0, -1 and -122 for the three widths. The
            // value column must then begin at or past the right edge of the viewport.
            QCOMPARE(grid.ColWidths(1), 579 - width - 1);
            QVERIFY(grid.columnViewportPosition(1) >= grid.viewport()->width());
        }
    }

    void theGridNeverScrollsSideways() {
        ShownWindow shown(numberedLines(200));
        vcl::TStringGrid& grid = shown.Grid();
        grid.SetColWidths(0, 2000);
        QCOMPARE(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        grid.setFocus();
        // Scrolling to a cell in the second column, and the Right and End keys, would each move a
        // normal table sideways. The name column is far wider than the window, so any sideways
        // range would show up in the maximum.
        grid.scrollTo(grid.model()->index(150, 1));
        QTest::keyClick(&grid, Qt::Key_Right);
        QTest::keyClick(&grid, Qt::Key_End);
        QCOMPARE(grid.horizontalScrollBar()->value(), 0);
        QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    }

    void exactlyOneWholeRowIsAlwaysSelected() {
        ShownWindow shown(numberedLines(10));
        vcl::TStringGrid& grid = shown.Grid();
        QWidget* cells = grid.viewport();
        const auto rowCentre = [&](int viewRow) {
            return grid.visualRect(grid.model()->index(viewRow, 1)).center();
        };
        QCOMPARE(grid.Row(), 1);
        // A plain click, then Shift, which would normally extend the selection, then Control on
        // the selected row, which would normally clear it. View row 5 must stay selected alone,
        // which is grid row 6 with its two cells.
        QTest::mouseClick(cells, Qt::LeftButton, {}, rowCentre(2));
        QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, rowCentre(5));
        QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, rowCentre(5));
        const QModelIndexList selected = grid.selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front().row(), 5);
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 2);
        QCOMPARE(grid.Row(), 6);
    }

    void theHighlightLooksTheSameWithoutTheFocus() {
        // A desktop theme that greys the selection of inactive windows, as many do.
        const QPalette original = QApplication::palette();
        QPalette themed = original;
        themed.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
        QApplication::setPalette(themed);
        // QCOMPARE and QVERIFY return from the function when they fail, so only a guard puts the
        // application palette back on every path; later tests would otherwise run with the grey
        // one.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });

        ShownWindow shown(numberedLines(5));
        vcl::TStringGrid& grid = shown.Grid();
        auto* other = new QLineEdit(shown.window.get());
        shown.window->activateWindow();
        // The centre of the wide value cell is clear of its short text "0", so the pixel read
        // there is the highlight itself.
        const QPoint inside = grid.visualRect(grid.model()->index(0, 1)).center();
        grid.setFocus();
        const QColor focused = grid.viewport()->grab().toImage().pixelColor(inside);
        other->setFocus();
        QVERIFY(!grid.hasFocus());
        const QColor unfocused = grid.viewport()->grab().toImage().pixelColor(inside);
        QCOMPARE(unfocused, focused);
        QCOMPARE(focused, grid.palette().color(QPalette::Active, QPalette::Highlight));

        // Another window takes the activation: the grid still shows the same highlight.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        // Activation arrives asynchronously; a grab before it could still show the grid in its
        // active state.
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QVERIFY(!shown.window->isActiveWindow());
        const QColor inactive = grid.viewport()->grab().toImage().pixelColor(inside);
        QCOMPARE(inactive, focused);
        QCOMPARE(grid.palette().color(QPalette::Inactive, QPalette::Highlight), focused);
    }

    void controlCharactersShowOnOneLine() {
        ShownWindow shown({"TAB=a\tb\nc"});
        const QModelIndex value = shown.Grid().model()->index(0, 1);
        // Each control character is shown as U+2400 plus its code: tab, 9, becomes U+2409 and line
        // feed, 10, becomes U+240A. The cell text itself keeps the raw characters.
        QCOMPARE(value.data(Qt::AccessibleTextRole).toString(),
                 QString::fromUtf8("a\u2409b\u240Ac"));
        QCOMPARE(ShownText(shown.Grid(), 1, 1), std::string("a\tb\nc"));
    }

    // A tab shows as a boxed symbol; the character U+2409 in a value shows as itself.
    void aControlSymbolLooksUnlikeTheSameCharacterInTheText() {
        // Block order keeps the tab in view row 0 and the literal U+2409, written as its UTF-8
        // bytes, in view row 1.
        ShownWindow shown({"A=\t", "B=\xe2\x90\x89", "C=1"}, false);
        vcl::TStringGrid& grid = shown.Grid();
        grid.SetRow(3);  // both cells compared unhighlighted
        const auto cellImage = [&](int viewRow) {
            return grid.viewport()
                ->grab(grid.visualRect(grid.model()->index(viewRow, 1)))
                .toImage();
        };
        QVERIFY(inked(grid, 0, 1));
        QVERIFY(cellImage(0) != cellImage(1));
    }

    void theWindowCannotGetSmallerThanItsMinimum() {
        ShownWindow shown({"A=1"});
        // The minimum holds for the whole frame, whatever the platform's frame is.
        shown.window->resize(10, 10);
        // resize() sets the size without the frame, so the comparison uses frameGeometry().
        QCOMPARE(shown.window->frameGeometry().size(), QSize(350, 100));
    }

    void aScreenReaderReadsCellsAndHeaders() {
        ShownWindow shown({"A=x\ty", "B=2", "C=\u202Eab"});
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&shown.Grid());
        QVERIFY(grid);
        QAccessibleTableInterface* table = grid->tableInterface();
        QVERIFY(table);
        // The accessible table counts data rows only; the headers are reached through the cells'
        // columnHeaderCells().
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("A"));
        QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QString::fromUtf8("x\u2409y"));
        QCOMPARE(table->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("2"));
        QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("[RLO]ab"));
        QAccessibleTableCellInterface* cell = table->cellAt(1, 1)->tableCellInterface();
        QVERIFY(cell);
        const QList<QAccessibleInterface*> headers = cell->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.front()->text(QAccessible::Name), QStringLiteral("Value"));
        QCOMPARE(table->cellAt(0, 0)->tableCellInterface()->columnHeaderCells().front()->text(
                     QAccessible::Name),
                 QStringLiteral("Name"));
    }
};

TARVIK_FORM_TEST_MAIN(GridTest)
#include "tst_grid.moc"
