// The settings file beside the program: what the first showing reads from it, what every close
// request writes to it, and the choice the user gets when it cannot be written.
#include "FormTestSupport.h"
#include "Tarvik00.h"
#include "Tarvik01.h"
#include "vcl/IniFiles.h"
#include "vcl/TFontDialog.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TStringGrid.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

using vcl::TFontStyle;

// A window over a small block, run from a folder of its own with the given settings file.
struct Fixture {
    explicit Fixture(const QByteArray& settings = {}, bool withFile = true) {
        if (withFile) {
            write(settings);
        }
        window = std::make_unique<TMainWindow>(environment.Source());
    }

    void write(const QByteArray& settings) const {
        QFile file(folder.SettingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }

    QByteArray written() const {
        QFile file(folder.SettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TMainWindow& Show() {
        window->show();
        return *window;
    }

    const vcl::TFont& Font() const { return window->FontDialog->Font; }

    ProgramFolder folder;
    FakeEnvironment environment{{"B=2", "A=1"}};
    std::unique_ptr<TMainWindow> window;
};

// Calls back whenever the watched object receives an event of one type.
class EventProbe : public QObject {
public:
    EventProbe(QEvent::Type type, std::function<void()> seen)
        : type_(type), seen_(std::move(seen)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) {
            seen_();
        }
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

// The frame as the platform has the window: the widget keeps the geometry last asked for when
// the platform puts the window elsewhere.
QRect frameOnScreen(const QWidget& window) {
    return window.windowHandle()->frameGeometry();
}

// All the screens together.
QSize screensSize() {
    QRect screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens |= screen->geometry();
    }
    return screens.size();
}

QByteArray allSettings() {
    return "[Position]\nLeft=40\nTop=30\nWidth=500\nHeight=300\nColSplit=77\n"
           "[Font]\nName=DejaVu Sans\nSize=12\nColor=255\nBold=1\nItalic=1\n"
           "[Options]\nToolbar=0\nHints=0\nSorted=0\n";
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { IniFileName.clear(); }

    // Without a file the window keeps what the form gives it, and the list is sorted.
    void withoutAFileTheDefaultsHold() {
        Fixture fixture({}, false);
        const QSize size = fixture.window->size();
        TMainWindow& w = fixture.Show();
        QCOMPARE(QString::fromStdString(IniFileName), fixture.folder.SettingsFile());
        QCOMPARE(w.size(), size);
        QCOMPARE(w.StringGrid->ColWidths(0), 120);
        QCOMPARE(fixture.Font().Name(), std::string("Arial"));
        QCOMPARE(fixture.Font().Height(), -13);
        QCOMPARE(fixture.Font().Color(), vcl::clWindowText);
        QVERIFY(fixture.Font().Style() == vcl::TFontStyles());
        QVERIFY(!w.ToolBar->isHidden());
        QVERIFY(w.ShowHint());
        QVERIFY(w.ListSorted);
        QVERIFY(w.BtnSorted->Down() && w.BtnHints->Down());
        QCOMPARE(ShownText(*w.StringGrid, 0, 1), std::string("A"));
    }

    void everyValueIsApplied() {
        Fixture fixture(allSettings());
        TMainWindow& w = fixture.Show();
        QCOMPARE(QRect(w.Left(), w.Top(), w.Width(), w.Height()), QRect(40, 30, 500, 300));
        QCOMPARE(w.StringGrid->ColWidths(0), 77);
        QCOMPARE(fixture.Font().Name(), std::string("DejaVu Sans"));
        QCOMPARE(fixture.Font().Size(), 12);
        QCOMPARE(fixture.Font().Height(), -16);
        QCOMPARE(fixture.Font().Color(), 255);
        QVERIFY(
            (fixture.Font().Style() == vcl::TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic}));
        QCOMPARE(w.StringGrid->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(w.StringGrid->DefaultRowHeight(), 20);
        QVERIFY(w.ToolBar->isHidden());
        QVERIFY(!w.ShowHint());
        QVERIFY(!w.ListSorted);
        // The buttons show what was read; the list was read in the order read.
        QVERIFY(!w.BtnSorted->Down() && !w.BtnHints->Down());
        QCOMPARE(ShownText(*w.StringGrid, 0, 1), std::string("B"));
    }

    // How values read, each case on its own in an otherwise empty file.
    void valuesRead_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("expected");
        QTest::newRow("Sorted empty is true")
            << QByteArray("[Options]\nSorted=\n") << "sorted" << 1;
        QTest::newRow("Sorted yes is true")
            << QByteArray("[Options]\nSorted=yes\n") << "sorted" << 1;
        QTest::newRow("Sorted 0 is block order")
            << QByteArray("[Options]\nSorted=0\n") << "sorted" << 0;
        QTest::newRow("Size 0x0C") << QByteArray("[Font]\nSize=0x0C\n") << "size" << 12;
        QTest::newRow("Size 0X0c") << QByteArray("[Font]\nSize=0X0c\n") << "size" << 12;
        QTest::newRow("Size $0C") << QByteArray("[Font]\nSize=$0C\n") << "size" << 12;
        QTest::newRow("Size 0x alone") << QByteArray("[Font]\nSize=0x\n") << "size" << 10;
        QTest::newRow("Size -0x0C") << QByteArray("[Font]\nSize=-0x0C\n") << "size" << 10;
        QTest::newRow("Bold 2") << QByteArray("[Font]\nBold=2\n") << "bold" << 1;
        QTest::newRow("Bold -1") << QByteArray("[Font]\nBold=-1\n") << "bold" << 1;
        QTest::newRow("Bold true is no number") << QByteArray("[Font]\nBold=true\n") << "bold" << 0;
        QTest::newRow("Left -20") << QByteArray("[Position]\nLeft=-20\n") << "left" << -20;
        QTest::newRow("Color 0x80000008")
            << QByteArray("[Font]\nColor=0x80000008\n") << "color" << int(vcl::clWindowText);
        QTest::newRow("Color $80000008")
            << QByteArray("[Font]\nColor=$80000008\n") << "color" << int(vcl::clWindowText);
        QTest::newRow("Color -2147483640")
            << QByteArray("[Font]\nColor=-2147483640\n") << "color" << int(vcl::clWindowText);
        QTest::newRow("ColSplit 0") << QByteArray("[Position]\nColSplit=0\n") << "colsplit" << 0;
        QTest::newRow("a negative size is a cell height")
            << QByteArray("[Font]\nSize=-12\n") << "rowheight" << 16;
        QTest::newRow("names and sections ignore case")
            << QByteArray("[options]\nSORTED=0\n") << "sorted" << 0;
    }

    void valuesRead() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, what);
        QFETCH(int, expected);
        Fixture fixture(settings);
        TMainWindow& w = fixture.Show();
        const std::map<QString, int> seen = {
            {"sorted", int(w.ListSorted)},
            {"size", fixture.Font().Size()},
            {"bold", int(fixture.Font().Style().Contains(TFontStyle::fsBold))},
            {"left", w.Left()},
            {"color", fixture.Font().Color()},
            {"colsplit", w.StringGrid->ColWidths(0)},
            {"rowheight", w.StringGrid->DefaultRowHeight()},
        };
        QCOMPARE(seen.at(what), expected);
    }

    void anEmptyNameKeepsTheFontAndALongOneIsCut() {
        Fixture empty("[Font]\nName=\n");
        empty.Show();
        QCOMPARE(empty.Font().Name(), std::string("Arial"));
        Fixture longName("[Font]\nName=" + QByteArray(40, 'N') + "\n");
        longName.Show();
        QCOMPARE(longName.Font().Name(), std::string(31, 'N'));
    }

    // Underline and strike-out are never kept: every load clears them, bold and italic stay.
    void aLoadClearsUnderlineAndStrikeOut() {
        Fixture fixture({}, false);
        fixture.window->FontDialog->Font.SetStyle(
            {TFontStyle::fsBold, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut});
        fixture.Show();
        QVERIFY((fixture.Font().Style() == vcl::TFontStyles{TFontStyle::fsBold}));
    }

    // Every close request writes every value, in order, whatever changed.
    void closingWritesEveryValue() {
        Fixture fixture({}, false);
        TMainWindow& w = fixture.Show();
        w.SetLeft(15);
        w.SetTop(25);
        w.SetWidth(420);
        w.SetHeight(260);
        w.StringGrid->SetColWidths(0, 90);
        w.FontDialog->Font.SetStyle({TFontStyle::fsItalic, TFontStyle::fsUnderline});
        w.MnuOptSorted->trigger();
        QVERIFY(w.close());
        QCOMPARE(fixture.written(),
                 QByteArray("[Position]\r\nLeft=15\r\nTop=25\r\nWidth=420\r\nHeight=260\r\n"
                            "ColSplit=90\r\n[Font]\r\nName=Arial\r\nSize=10\r\n"
                            "Color=-2147483640\r\nBold=0\r\nItalic=1\r\n[Options]\r\n"
                            "Toolbar=1\r\nHints=1\r\nSorted=0\r\n"));
    }

    // What a load reads, a save writes back unchanged.
    void aLoadThenASaveWritesTheSameValues() {
        Fixture fixture(allSettings());
        fixture.Show();
        QVERIFY(fixture.window->close());
        QCOMPARE(fixture.written(), allSettings());
    }

    // Position and size are the outer frame: once the window is on the screen the frame is
    // where the file says, and a save writes the frame it has, not the bounds that were asked.
    void theBoundsReadAreTheFrameOnTheScreen() {
        Fixture fixture(allSettings());
        TMainWindow& w = fixture.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.frameGeometry(), QRect(40, 30, 500, 300));
        QVERIFY(w.geometry() != w.frameGeometry());
        QVERIFY(w.close());
        QCOMPARE(fixture.written(), allSettings());
    }

    // A file that gives the size alone leaves the window where the window manager places it.
    void aSizeAloneLeavesThePlaceToTheWindowManager() {
        Fixture fixture("[Position]\nWidth=450\nHeight=280\n");
        TMainWindow& w = fixture.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.frameGeometry().size(), QSize(450, 280));
        QVERIFY(!w.testAttribute(Qt::WA_Moved));
    }

    // The window cannot be smaller than its minimum: a smaller, empty or negative size in the
    // file gives the minimum, and that is what the window reports and saves.
    void aSizeBelowTheMinimumGivesTheMinimum_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("100 x 50") << QByteArray("[Position]\nWidth=100\nHeight=50\n");
        QTest::newRow("0 x 0") << QByteArray("[Position]\nWidth=0\nHeight=0\n");
        QTest::newRow("negative") << QByteArray("[Position]\nWidth=-5\nHeight=-300\n");
        QTest::newRow("the most negative")
            << QByteArray("[Position]\nLeft=10\nTop=10\nWidth=-2147483648\nHeight=-2147483648\n");
    }

    void aSizeBelowTheMinimumGivesTheMinimum() {
        QFETCH(QByteArray, settings);
        Fixture fixture(settings);
        TMainWindow& w = fixture.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.frameGeometry().size(), QSize(350, 100));
        QCOMPARE(QSize(w.Width(), w.Height()), QSize(350, 100));
        QVERIFY(w.close());
        const vcl::TIniFile saved(fixture.folder.SettingsFile().toStdString());
        QCOMPARE(saved.ReadInteger("Position", "Width", 0), 350);
        QCOMPARE(saved.ReadInteger("Position", "Height", 0), 100);
    }

    // No window's frame is larger than all the screens together: a larger size in the file
    // gives that size, from the start, and that is what the window reports and saves.
    void aSizeBeyondTheScreensGivesTheLargestWindow_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QSize>("asked");
        QTest::newRow("the largest numbers")
            << QByteArray("[Position]\nWidth=2147483647\nHeight=2147483647\n")
            << QSize(2147483647, 2147483647);
        QTest::newRow("100000 x 60000, placed")
            << QByteArray("[Position]\nLeft=30\nTop=20\nWidth=100000\nHeight=60000\n")
            << QSize(100000, 60000);
        QTest::newRow("the width alone")
            << QByteArray("[Position]\nWidth=100000\nHeight=300\n") << QSize(100000, 300);
    }

    void aSizeBeyondTheScreensGivesTheLargestWindow() {
        QFETCH(QByteArray, settings);
        QFETCH(QSize, asked);
        Fixture fixture(settings);
        TMainWindow& w = fixture.Show();
        const QSize reported(w.Width(), w.Height());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(frameOnScreen(w).size() != w.windowHandle()->size());
        const QSize expected = asked.boundedTo(screensSize());
        QCOMPARE(frameOnScreen(w).size(), expected);
        QCOMPARE(reported, expected);
        QVERIFY(w.close());
        const vcl::TIniFile saved(fixture.folder.SettingsFile().toStdString());
        QCOMPARE(saved.ReadInteger("Position", "Width", 0), expected.width());
        QCOMPARE(saved.ReadInteger("Position", "Height", 0), expected.height());
    }

    // A position is not held against the screen: the frame goes where the file says, also
    // wholly off the screen.
    void aWindowMayStandOffTheScreen() {
        Fixture fixture("[Position]\nLeft=5000\nTop=3000\nWidth=400\nHeight=200\n");
        TMainWindow& w = fixture.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(frameOnScreen(w), QRect(5000, 3000, 400, 200));
        QCOMPARE(QRect(w.Left(), w.Top(), w.Width(), w.Height()), QRect(5000, 3000, 400, 200));
    }

    // A position beyond the coordinates that the platform holds becomes the one the window
    // really gets, with the size the file gives; that is what the window reports and saves.
    void aPositionBeyondThePlatformIsWhereTheWindowGoes_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("the largest numbers")
            << QByteArray("[Position]\nLeft=2147483647\nTop=2147483647\nWidth=400\nHeight=200\n");
        QTest::newRow("the most negative numbers")
            << QByteArray("[Position]\nLeft=-2147483648\nTop=-2147483648\nWidth=400\nHeight=200\n");
    }

    void aPositionBeyondThePlatformIsWhereTheWindowGoes() {
        QFETCH(QByteArray, settings);
        Fixture fixture(settings);
        TMainWindow& w = fixture.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect frame = frameOnScreen(w);
        QCOMPARE(frame.size(), QSize(400, 200));
        QCOMPARE(QRect(w.Left(), w.Top(), w.Width(), w.Height()), frame);
        QVERIFY(w.close());
        const vcl::TIniFile saved(fixture.folder.SettingsFile().toStdString());
        QCOMPARE(QPoint(saved.ReadInteger("Position", "Left", 0),
                        saved.ReadInteger("Position", "Top", 0)),
                 frame.topLeft());
    }

    // A coordinate that the file leaves out is the one a new window of the size read gets: the
    // frame is centred on the work area on that axis, from the start, and that is where the
    // window reports and saves it.
    void aLoneCoordinateKeepsTheFrameOnTheWorkArea_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<Qt::Orientation>("given");
        QTest::addColumn<int>("coordinate");
        QTest::newRow("Left alone")
            << QByteArray("[Position]\nLeft=100\n") << Qt::Horizontal << 100;
        QTest::newRow("Top alone") << QByteArray("[Position]\nTop=100\n") << Qt::Vertical << 100;
        QTest::newRow("Left off the screen, with the size")
            << QByteArray("[Position]\nLeft=3000\nWidth=400\nHeight=300\n") << Qt::Horizontal
            << 3000;
        QTest::newRow("Top cut short after Left")
            << QByteArray("[Position]\nLeft=20\nT") << Qt::Horizontal << 20;
        QTest::newRow("Left, then the size")
            << QByteArray("[Position]\nLeft=100\nWidth=600\nHeight=400\n") << Qt::Horizontal << 100;
        QTest::newRow("Top, then the size")
            << QByteArray("[Position]\nTop=100\nWidth=600\nHeight=400\n") << Qt::Vertical << 100;
    }

    void aLoneCoordinateKeepsTheFrameOnTheWorkArea() {
        QFETCH(QByteArray, settings);
        QFETCH(Qt::Orientation, given);
        QFETCH(int, coordinate);
        Fixture fixture(settings);
        TMainWindow& w = fixture.Show();
        const QRect reported(w.Left(), w.Top(), w.Width(), w.Height());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect frame = frameOnScreen(w);
        const QRect area = w.screen()->availableGeometry();
        if (given == Qt::Horizontal) {
            QCOMPARE(frame.left(), coordinate);
            QCOMPARE(frame.top(), area.top() + (area.height() - frame.height()) / 2);
        } else {
            QCOMPARE(frame.top(), coordinate);
            QCOMPARE(frame.left(), area.left() + (area.width() - frame.width()) / 2);
        }
        QCOMPARE(reported, frame);
        QVERIFY(w.close());
        const vcl::TIniFile saved(fixture.folder.SettingsFile().toStdString());
        QCOMPARE(QPoint(saved.ReadInteger("Position", "Left", 0),
                        saved.ReadInteger("Position", "Top", 0)),
                 frame.topLeft());
    }

    // No number stands for "no position": a window without a place reports where it is
    // expected to go, on the work area, and a file giving that very number puts the frame there,
    // also when the size read after it moves the place a new window would get.
    void aPositionReadIsAPlaceWhateverItsNumber() {
        Fixture unplaced({}, false);
        const QPoint reported(unplaced.window->Left(), unplaced.window->Top());
        QVERIFY2(unplaced.window->screen()->availableGeometry().contains(reported),
                 qPrintable(QStringLiteral("reported %1, %2").arg(reported.x()).arg(reported.y())));
        Fixture fixture(QStringLiteral("[Position]\nLeft=%1\nTop=%2\nWidth=600\nHeight=400\n")
                            .arg(reported.x())
                            .arg(reported.y())
                            .toLatin1());
        TMainWindow& w = fixture.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(frameOnScreen(w), QRect(reported, QSize(600, 400)));
    }

    // A refused write: one error box; Cancel keeps the window as it is and the next close saves
    // again; OK closes without the settings.
    void aRefusedWriteLetsTheUserChoose() {
        Fixture fixture({}, false);
        QVERIFY(QDir().mkdir(fixture.folder.SettingsFile()));  // a folder where the file goes
        TMainWindow& w = fixture.Show();
        w.MnuOptSorted->trigger();
        bool cursorBusy = true;
        {
            MessageRecorder messages(vcl::mrCancel);
            vcl::SetMessageHandler([&](const vcl::MessageRequest& request) {
                messages.shown.push_back(request);
                cursorBusy = QApplication::overrideCursor() != nullptr;
                return vcl::mrCancel;
            });
            QVERIFY(!w.close());
            QCOMPARE(int(messages.shown.size()), 1);
            const vcl::MessageRequest& box = messages.shown.front();
            QCOMPARE(box.caption, QStringLiteral("Error"));
            QCOMPARE(box.text, "Unable to write to " + fixture.folder.SettingsFile());
            QCOMPARE(box.type, vcl::TMsgDlgType::mtError);
            QVERIFY((box.buttons == std::vector<vcl::TMsgDlgBtn>{vcl::TMsgDlgBtn::mbOK,
                                                                 vcl::TMsgDlgBtn::mbCancel}));
            QCOMPARE(box.defaultButton, vcl::TMsgDlgBtn::mbOK);
            QCOMPARE(box.escapeButton, vcl::TMsgDlgBtn::mbCancel);
        }
        QVERIFY(!cursorBusy);  // the hourglass is gone when the box shows
        QVERIFY(w.isVisible());
        QVERIFY(!w.ListSorted);
        QCOMPARE(ShownText(*w.StringGrid, 0, 1), std::string("B"));
        MessageRecorder ok(vcl::mrOk);
        QVERIFY(w.close());
        QCOMPARE(int(ok.shown.size()), 1);
    }

    // The question of log-off runs the same close query, and closes nothing itself.
    void logOffAsksTheCloseQuery() {
        Fixture fixture({}, false);
        auto* application = static_cast<vcl::TApplication*>(qApp);
        auto* window = application->CreateForm<TMainWindow>(fixture.environment.Source());
        window->show();
        QVERIFY(application->QueryEndSession());
        QVERIFY(window->isVisible());
        QVERIFY(QFile::exists(fixture.folder.SettingsFile()));
        QVERIFY(QFile::remove(fixture.folder.SettingsFile()));
        QVERIFY(QDir().mkdir(fixture.folder.SettingsFile()));
        {
            MessageRecorder cancel(vcl::mrCancel);
            QVERIFY(!application->QueryEndSession());
        }
        QVERIFY(window->isVisible());
        application->DestroyForms();
    }

    void aWindowNeverShownClosesWithoutSaving() {
        Fixture fixture({}, false);
        QVERIFY(fixture.window->close());
        QVERIFY(!QFile::exists(fixture.folder.SettingsFile()));
    }

    // The font is applied in the middle of the load, under the busy cursor; after it, no cursor
    // is left behind.
    void theHourglassShowsWhileTheSettingsAreRead() {
        Fixture fixture(allSettings());
        std::optional<Qt::CursorShape> shapeDuringLoad;
        EventProbe probe(QEvent::FontChange, [&] {
            const QCursor* cursor = QApplication::overrideCursor();
            shapeDuringLoad = cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
        });
        fixture.window->StringGrid->installEventFilter(&probe);
        fixture.Show();
        QCOMPARE(shapeDuringLoad, std::optional<Qt::CursorShape>(Qt::WaitCursor));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void theHourglassShowsBetweenChangeAndRestore() {
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        ChangeCursor(vcl::crHourGlass);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(SavedCursor, vcl::crDefault);
        RestoreCursor();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

TARVIK_FORM_TEST_MAIN(SettingsTest)
#include "tst_settings.moc"
