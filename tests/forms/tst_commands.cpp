// The commands of the menu, the shortcuts and the speed buttons, and how the toggle buttons
// and the Options menu follow the three options.
#include "FormTestSupport.h"
#include "Tarvik01.h"
#include "Tarvik02.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TStringGrid.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

using Lines = std::vector<std::string>;
// QTest's data tables hold their values by metatype, and copyPutsTheWholeLine_data has a column of
// Lines. The macro has to stand at global scope, so it comes before the unnamed namespace opens.
Q_DECLARE_METATYPE(Lines)

namespace {

// A shown, active main window over a block of the test's own, the grid holding the focus.
struct ShownWindow {
    // The default block is in neither name order nor reverse order: sorted it shows A, B, C and
    // unsorted B, A, C. Tests that flip the order or copy by row number count on this, so a change
    // to these lines changes their expected values.
    explicit ShownWindow(Lines lines = {"B=2", "A=1", "C=3"}) : environment{std::move(lines)} {
        window = std::make_unique<TMainWindow>(environment.Source());
        window->resize(600, 400);
        window->show();
        window->activateWindow();
        // Qt delivers a window's shortcuts only while that window is active, so the keys that
        // run() sends would be lost if the test went on before activation.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->StringGrid->setFocus();
    }

    vcl::TStringGrid& Grid() const { return *window->StringGrid; }

    // Reads the names as the grid shows them, from column 0. The list starts at row 1, so three
    // lines give a RowCount() of 4 and the loop reads rows 1 to 3; an empty list can give no
    // names.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 1; row < Grid().RowCount(); ++row) {
            names.push_back(ShownText(Grid(), 0, row));
        }
        return names;
    }

    // Opens the Options menu as a user would and closes it again.
    void OpenOptionsMenu() const {
        // popup() announces the menu as about to show and returns at once, where exec() would wait
        // for a choice. That announcement is the moment the tests of the Options menu depend on;
        // hiding the menu straight away leaves no popup to catch later keys and clicks.
        window->MnuOptions->popup(window->mapToGlobal(QPoint(10, 10)));
        window->MnuOptions->hide();
    }

    // Declared before window and so destroyed after it: the source handed to the window counts its
    // reads in here, and must not outlive what it counts in.
    FakeEnvironment environment;
    std::unique_ptr<TMainWindow> window;
};

enum class Trigger { menu, shortcut, button };

// Gives one command in one of three ways, so that a test can demand the same outcome of each. The
// item and the button must belong to the window in shown. The key is read for Trigger::shortcut
// alone, which is why a command tested without a shortcut row can pass an empty one.
void run(ShownWindow& shown, QAction* item, const QKeySequence& key, vcl::TSpeedButton* button,
         Trigger trigger) {
    switch (trigger) {
        case Trigger::menu:
            item->trigger();
            break;
        case Trigger::shortcut:
            // The keys go to the grid, where the user's focus is, and not to the window: the
            // shortcut has to work although the grid handles keys of its own, such as letters
            // typed to find a name.
            QTest::keySequence(&shown.Grid(), key);
            break;
        case Trigger::button:
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
            break;
    }
}

// Returns the bytes undecoded, so that CR LF and bytes that are no text compare exactly. An absent
// format gives an empty array, just as absent data does; a test that must tell absent from empty
// asks hasFormat() instead.
QByteArray clipboardBytes(const QString& format = QStringLiteral("text/plain")) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->data(format) : QByteArray();
}

void putOnClipboard(const QString& text) {
    // The clipboard takes ownership of the object in setMimeData(), so nothing here deletes it.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

// Needed for the Trigger columns below. It stands after the closing brace because the macro works
// at global scope only, and before the class because addColumn and QFETCH there need the
// declaration.
Q_DECLARE_METATYPE(Trigger)

class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Rows shared by the tests of commands that have all three triggers; their own _data slots
    // call it. QTest does not run a slot whose name ends in _data as a test, so it may sit among
    // the slots without a test of its own.
    void triggers_data() {
        QTest::addColumn<Trigger>("trigger");
        QTest::newRow("menu item") << Trigger::menu;
        QTest::newRow("shortcut") << Trigger::shortcut;
        QTest::newRow("speed button") << Trigger::button;
    }

    // After every Sorted command the button is down exactly while the list is sorted.
    void sortedFlipsTheOrderAndTheButton_data() { triggers_data(); }
    void sortedFlipsTheOrderAndTheButton() {
        QFETCH(Trigger, trigger);
        ShownWindow shown;
        TMainWindow& w = *shown.window;
        // The highlight starts on the last row, so that a refill which put it back on row 1 would
        // show.
        shown.Grid().SetRow(3);
        QCOMPARE(shown.Names(), (std::vector<std::string>{"A", "B", "C"}));
        run(shown, w.MnuOptSorted, QKeySequence("Ctrl+S"), w.BtnSorted, trigger);
        QCOMPARE(w.ListSorted, false);
        QCOMPARE(w.BtnSorted->Down(), false);
        // The first read came with the opening of the window, the second with this command. A
        // count of 1 would mean that the old block had merely been put in another order.
        QCOMPARE(shown.environment.reads, 2);  // a fresh snapshot
        QCOMPARE(shown.Names(), (std::vector<std::string>{"B", "A", "C"}));
        QCOMPARE(shown.Grid().Row(), 3);  // the highlight keeps its row number
        run(shown, w.MnuOptSorted, QKeySequence("Ctrl+S"), w.BtnSorted, trigger);
        QCOMPARE(w.ListSorted, true);
        QCOMPARE(w.BtnSorted->Down(), true);
        QCOMPARE(shown.Names(), (std::vector<std::string>{"A", "B", "C"}));
        QVERIFY(shown.Grid().hasFocus());
    }

    // The grid refers to the block its rows came from: a reload keeps the old block while the
    // grid still shows it, and the refill lets it go.
    void theGridHoldsTheBlockItShowsUntilItIsRefilled() {
        // Weak pointers watch the blocks without keeping them alive: expired() turns true once the
        // window and the grid have both let a block go. Entry 0 is the block of the opening, entry
        // 1 that of the reload.
        std::vector<std::weak_ptr<const void>> blocks;
        const Lines lines = {"B=2", "A=1"};
        TMainWindow window([&] {
            vcl::EnvironmentBlock block = vcl::EnvironmentBlock::FromStrings(lines);
            blocks.push_back(block.Owner());
            return block;
        });
        window.show();
        QCOMPARE(blocks.size(), std::size_t(1));
        // The option is set directly and not by its command, so that the reload and the refill can
        // be called one at a time and the state between them examined.
        window.ListSorted = false;
        window.ReadEnvironment();
        QVERIFY(!blocks[0].expired());
        // These cells are read after the reload but before the refill, so they must still come
        // from the first block in its sorted order: A, then B with the value 2. In the new order
        // row 1 would be B and row 2 would have the value 1.
        QCOMPARE(ShownText(*window.StringGrid, 0, 1), std::string("A"));
        QCOMPARE(ShownText(*window.StringGrid, 1, 2), std::string("2"));
        window.FillGrid();
        QVERIFY(blocks[0].expired());
        QVERIFY(!blocks[1].expired());
        QCOMPARE(ShownText(*window.StringGrid, 0, 1), std::string("B"));
    }

    // There is no shortcut row here, unlike triggers_data(), and the test accordingly passes an
    // empty key sequence to run().
    void hintsSwitchTheButtonsHints_data() {
        QTest::addColumn<Trigger>("trigger");
        QTest::newRow("menu item") << Trigger::menu;
        QTest::newRow("speed button") << Trigger::button;
    }
    void hintsSwitchTheButtonsHints() {
        QFETCH(Trigger, trigger);
        ShownWindow shown;
        TMainWindow& w = *shown.window;
        run(shown, w.MnuOptHints, {}, w.BtnHints, trigger);
        QCOMPARE(w.ShowHint(), false);
        QCOMPARE(w.BtnHints->Down(), false);
        run(shown, w.MnuOptHints, {}, w.BtnHints, trigger);
        QCOMPARE(w.ShowHint(), true);
        QCOMPARE(w.BtnHints->Down(), true);
        QVERIFY(shown.Grid().hasFocus());
    }

    // A click on the button switches hints off; the menu item switches them on again.
    void hintsFromTheButtonThenTheMenu() {
        ShownWindow shown;
        TMainWindow& w = *shown.window;
        // The button and the menu item have to change one shared option. If each kept a state of
        // its own, the second command would switch hints off once more and the button would stay
        // up.
        QTest::mouseClick(w.BtnHints, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!w.ShowHint() && !w.BtnHints->Down());
        w.MnuOptHints->trigger();
        QVERIFY(w.ShowHint() && w.BtnHints->Down());
    }

    void theOptionsMenuShowsTheOptionsWhenItOpens() {
        ShownWindow shown;
        TMainWindow& w = *shown.window;
        // The check marks are brought up to date when the menu opens, not when a command runs, so
        // every look at them below is preceded by an opening. The font item starts a dialog and is
        // no toggle, hence enabled but unchecked.
        shown.OpenOptionsMenu();
        QVERIFY(w.MnuOptToolBar->isChecked());
        QVERIFY(w.MnuOptHints->isEnabled() && w.MnuOptHints->isChecked());
        QVERIFY(w.MnuOptSorted->isChecked());
        QVERIFY(!w.MnuOptFont->isChecked() && w.MnuOptFont->isEnabled());

        w.MnuOptToolBar->trigger();
        QVERIFY(w.ToolBar->isHidden());
        w.MnuOptSorted->trigger();
        shown.OpenOptionsMenu();
        QVERIFY(!w.MnuOptToolBar->isChecked());
        QVERIFY(!w.MnuOptHints->isEnabled() && !w.MnuOptHints->isChecked());
        QVERIFY(!w.MnuOptSorted->isChecked());

        // The toolbar is back, yet the hints item keeps the disabled state from the last opening.
        // After the next one it is checked again: hiding the toolbar unchecked the item without
        // losing the option behind it.
        w.MnuOptToolBar->trigger();
        // Nothing follows until the menu opens again.
        QVERIFY(!w.MnuOptHints->isEnabled());
        shown.OpenOptionsMenu();
        QVERIFY(w.MnuOptToolBar->isChecked());
        QVERIFY(w.MnuOptHints->isEnabled() && w.MnuOptHints->isChecked());
    }

    // Hiding the toolbar gives its strip to the grid; the column widths stay.
    void theToolbarCommandMovesTheGridOnly() {
        ShownWindow shown;
        TMainWindow& w = *shown.window;
        vcl::TStringGrid& grid = shown.Grid();
        // A width set by hand, so that a command which laid the columns out afresh would be
        // noticed. The value column is measured after this, since its width may depend on the
        // first.
        grid.SetColWidths(0, 150);
        const int valueWidth = grid.ColWidths(1);
        const int top = grid.y();
        w.MnuOptToolBar->trigger();
        // Carries out any layout work that Qt has posted and not yet done; without it y() could
        // still give the position from before the command.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(grid.y(), top - 23);
        QCOMPARE(grid.ColWidths(0), 150);
        QCOMPARE(grid.ColWidths(1), valueWidth);
        QVERIFY(w.BtnHints->Down());  // the buttons do not follow the toolbar
        w.MnuOptToolBar->trigger();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(grid.y(), top);
        QCOMPARE(grid.ColWidths(1), valueWidth);
        QVERIFY(grid.hasFocus());
    }

    void exitClosesThroughTheCloseQuery_data() { triggers_data(); }
    void exitClosesThroughTheCloseQuery() {
        QFETCH(Trigger, trigger);
        ShownWindow shown;
        TMainWindow& w = *shown.window;
        // The window belongs to shown and not to the command, so it can still be asked whether it
        // is visible after it has closed.
        run(shown, w.MnuFileExit, QKeySequence("Alt+X"), w.BtnExit, trigger);
        QVERIFY(!w.isVisible());
    }

    // Copy puts the highlighted row's line, as the list holds it, and CR LF on the clipboard.
    void copyPutsTheWholeLine_data() {
        QTest::addColumn<Lines>("block");
        // The row counts in the grid's order and not the block's. PATH=b, for instance, is the
        // first line of its block but shows at row 2, because Path=a sorts before it.
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("first line")
            << Lines{"TEMP=C:\\TEMP", "X=1"} << 1 << QByteArray("TEMP=C:\\TEMP\r\n");
        // The value column shows the first Path's value; the copy is the line itself.
        QTest::newRow("a line that shares its name")
            << Lines{"PATH=b", "Path=a"} << 2 << QByteArray("PATH=b\r\n");
        QTest::newRow("a line beginning with =")
            << Lines{"=C:=C:\\WORK", "A=1"} << 1 << QByteArray("=C:=C:\\WORK\r\n");
        // The line is 5005 bytes long, 5 for the name and = and 5000 for the value, and the copy
        // 5007 with CR LF: no length limit on the way may cut it.
        const std::string path = "PATH=" + std::string(5000, 'p');
        QTest::newRow("several thousand bytes")
            << Lines{path} << 1 << QByteArray::fromStdString(path + "\r\n");
        QTest::newRow("bytes that are no text")
            << Lines{"A=\xff\xfe"} << 1 << QByteArray("A=\xff\xfe\r\n");
    }

    void copyPutsTheWholeLine() {
        QFETCH(Lines, block);
        QFETCH(int, row);
        QFETCH(QByteArray, copied);
        ShownWindow shown(block);
        shown.Grid().SetRow(row);
        shown.window->MnuEditCopy->trigger();
        QCOMPARE(clipboardBytes(), copied);
    }

    // Where the line is text, every program can paste it as Unicode; where not, the bytes go alone.
    void copyOffersUnicodeWhereTheLineIsText() {
        {
            // The inner braces close this window before the next one opens, so the second copy
            // comes from a window that is alone on the screen.
            ShownWindow shown({"K\xc3\xb6ln=1"});
            shown.window->MnuEditCopy->trigger();
            QCOMPARE(QString::fromUtf8(clipboardBytes("text/plain;charset=utf-8")),
                     QString::fromUtf8("Köln=1\r\n"));
        }
        ShownWindow shown({"A=\xff"});
        shown.window->MnuEditCopy->trigger();
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat("text/plain;charset=utf-8"));
    }

    void copyFromEveryTrigger_data() { triggers_data(); }
    void copyFromEveryTrigger() {
        QFETCH(Trigger, trigger);
        ShownWindow shown;
        shown.Grid().SetRow(2);
        // The clipboard outlives each window, so the row before this one has left the very bytes
        // expected here. Overwriting them first makes a trigger that does nothing fail.
        putOnClipboard("before");
        run(shown, shown.window->MnuEditCopy, QKeySequence("Ctrl+C"), shown.window->BtnCopy,
            trigger);
        QCOMPARE(clipboardBytes(), QByteArray("B=2\r\n"));
        QVERIFY(shown.Grid().hasFocus());
    }

    void copyWithAnEmptyListKeepsTheClipboard() {
        // The empty block has to be passed explicitly, because without an argument ShownWindow
        // takes its three default lines. Both the menu item and the shortcut are tried, and
        // neither may put even a bare CR LF on the clipboard.
        ShownWindow shown(Lines{});
        putOnClipboard("kept");
        shown.window->MnuEditCopy->trigger();
        QTest::keySequence(&shown.Grid(), QKeySequence("Ctrl+C"));
        QCOMPARE(clipboardBytes(), QByteArray("kept"));
    }

    // Typing the first letters of a name moves the highlight to the first row it begins with.
    void typingMovesToTheFirstMatchingName() {
        ShownWindow shown({"alpha=1", "PATH=2", "Path2=3", "pathext=4", "zeta=5"});
        vcl::TStringGrid& grid = shown.Grid();
        QTest::keyClicks(&grid, "pa");
        QCOMPARE(ShownText(grid, 0, grid.Row()), std::string("PATH"));
        // These letters join the ones already typed, making "pathe" in any letter case. PATH and
        // Path2 no longer match, so the highlight moves on to pathext.
        QTest::keyClicks(&grid, "THE");
        QCOMPARE(ShownText(grid, 0, grid.Row()), std::string("pathext"));
        // Waiting longer than the keyboard input interval ends the search text; without the pause
        // the next letter would extend "pathe" instead of starting again with "z".
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(&grid, "Z");
        QCOMPARE(ShownText(grid, 0, grid.Row()), std::string("zeta"));
        QTest::keyClicks(&grid, "q");  // no name begins with "zq": the highlight stays
        QCOMPARE(ShownText(grid, 0, grid.Row()), std::string("zeta"));
    }

    // Apply gives the grid the font at once; Cancel keeps what Apply gave, OK applies.
    void theFontDialogAppliesWhileItIsOpen() {
        ShownWindow shown;
        TMainWindow& w = *shown.window;
        // A copy, so the component's own Font stays as it is until the dialog session applies this
        // one.
        vcl::TFont applied = w.FontDialog->Font;
        applied.SetName("DejaVu Sans");
        applied.SetHeight(-16);
        QList<int> rowHeightsSeen;
        {
            // The answer stands in for the real dialog as long as it is in scope. The braces end
            // it before the second answer further down is set up.
            const FontDialogAnswer answer([&](vcl::FontDialogSession& session) {
                session.Apply(applied);
                // Measured inside the handler, while the dialog counts as open, to show that the
                // grid takes the font at Apply and not after Execute() returns. The single entry
                // expected in the list also shows that the handler ran once.
                rowHeightsSeen << w.StringGrid->DefaultRowHeight();
                return session.Cancel();
            });
            QTest::keySequence(&shown.Grid(), QKeySequence("Ctrl+F"));
        }
        QCOMPARE(rowHeightsSeen, QList<int>({20}));
        QCOMPARE(w.FontDialog->Font, applied);
        QCOMPARE(w.StringGrid->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(w.StringGrid->DefaultRowHeight(), 20);

        vcl::TFont chosen = applied;
        chosen.SetHeight(15);
        chosen.SetStyle({vcl::TFontStyle::fsBold});
        {
            // This time the handler goes straight to OK without Apply, so the grid must take the
            // font from the accepted dialog. The height of 15 is positive, a cell height, and the
            // rows become 15 high.
            const FontDialogAnswer answer(
                [&](vcl::FontDialogSession& session) { return session.Ok(chosen); });
            QTest::mouseClick(w.BtnFont, Qt::LeftButton, {}, QPoint(10, 10));
        }
        QCOMPARE(w.FontDialog->Font, chosen);
        QVERIFY(w.StringGrid->font().bold());
        QCOMPARE(w.StringGrid->DefaultRowHeight(), 15);
        QVERIFY(shown.Grid().hasFocus());
    }

    // The dialog opens on the font the grid shows.
    void theFontDialogOpensOnTheCurrentFont() {
        ShownWindow shown;
        TMainWindow& w = *shown.window;
        w.FontDialog->Font.SetName("DejaVu Sans");
        std::string opened;
        const FontDialogAnswer answer([&](vcl::FontDialogSession& session) {
            opened = session.Font().Name();
            return session.Cancel();
        });
        w.MnuOptFont->trigger();
        QCOMPARE(opened, std::string("DejaVu Sans"));
    }

    // The About box shows modally: while it is open it is the modal window.
    void aboutShowsTheBoxModally_data() { triggers_data(); }
    void aboutShowsTheBoxModally() {
        QFETCH(Trigger, trigger);
        ShownWindow shown;
        // The box is not passed to the command, yet it is the one that has to appear; it must
        // therefore exist before the command runs.
        TAboutBox box;
        bool wasModal = false;
        // The command does not return while the modal box is open, so the check is queued
        // beforehand and runs in the box's own event loop. It also has to accept the box, or run()
        // would never return.
        QTimer::singleShot(0, &box, [&] {
            wasModal = box.isVisible() && QApplication::activeModalWidget() == &box;
            box.accept();
        });
        run(shown, shown.window->MnuHelpAbout, QKeySequence("F1"), shown.window->BtnHelp, trigger);
        QVERIFY(wasModal);
        QVERIFY(!box.isVisible());
        QVERIFY(shown.window->isVisible());
    }

    // The expected rows start from row 3 of 30. Page up reaches past the top and stops at row 1.
    // The -1 is no row but tells the test to accept anything beyond row 4, as the page depends on
    // the grid's height.
    void keysMoveTheHighlight_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::newRow("down") << int(Qt::Key_Down) << 4;
        QTest::newRow("up") << int(Qt::Key_Up) << 2;
        QTest::newRow("home") << int(Qt::Key_Home) << 1;
        QTest::newRow("end") << int(Qt::Key_End) << 30;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << -1;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 1;
    }

    void keysMoveTheHighlight() {
        QFETCH(int, key);
        QFETCH(int, row);
        Lines block;
        // Builds V10=0 to V39=29. Starting at 10 gives every name two digits, so that sorting
        // leaves the order alone; with V0 to V29, V10 would come before V2.
        for (int i = 0; i < 30; ++i) {
            block.push_back(std::string("V")
                                .append(std::to_string(10 + i))
                                .append("=")
                                .append(std::to_string(i)));
        }
        ShownWindow shown(block);
        vcl::TStringGrid& grid = shown.Grid();
        grid.SetRow(3);
        QTest::keyClick(&grid, Qt::Key(key));
        if (row < 0) {
            QVERIFY(grid.Row() > 4);  // a page further down, however high the page is
        } else {
            QCOMPARE(grid.Row(), row);
        }
        // The highlight has to move as one row: a key that extended the selection would leave two
        // or more rows selected.
        QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    }
};

TARVIK_FORM_TEST_MAIN(CommandsTest)
#include "tst_commands.moc"
