// The main window as its form definition builds it: the toolbar and its speed buttons, the
// menu bar with its items and shortcuts, and the font dialog's settings.
#include "FormTestSupport.h"
#include "LookSupport.h"
#include "Tarvik01.h"
#include "vcl/Glyph.h"
#include "vcl/Menus.h"
#include "vcl/TFontDialog.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TStringGrid.h"

#include <QAccessible>
#include <QAction>
#include <QFrame>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QToolTip>

#include <memory>

namespace {

// Puts a main window on screen for one test, fed by two made-up variables, so no test depends on
// the real environment. A test that needs the window creates one of these as a local, so its
// changes to buttons, hints or layout end with it.
struct ShownWindow {
    ShownWindow() : environment{{"A=1", "B=2"}} {
        window = std::make_unique<TMainWindow>(environment.Source());
        window->resize(600, 400);
        window->show();
    }
    // Declared before the window, so it is destroyed after it: members go in reverse order of
    // declaration, and the window was given a source taken from this object.
    FakeEnvironment environment;
    std::unique_ptr<TMainWindow> window;
};

// Searches all levels below the window by object name and returns null when no speed button has
// that name, so a caller has to check the result before using it.
vcl::TSpeedButton* button(const TMainWindow& window, const QString& name) {
    return window.findChild<vcl::TSpeedButton*>(name);
}

// The accessible object of a menu's item, as the menu offers it to a screen reader.
QAccessibleInterface* accessibleItem(QAction& item) {
    // An action may be attached to several objects, and the first one that is a menu decides. An
    // action that is in no menu gives null.
    for (QObject* owner : item.associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
            // The menu's accessible children are addressed by the position of the action in the
            // menu, and separators count as positions too.
            return face->child(int(menu->actions().indexOf(&item)));
        }
    }
    return nullptr;
}

// Renders the widget into an image without reading the screen. The conversion drops the alpha
// channel, so pixels from different renderings compare by colour alone.
QImage drawn(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The middle of each edge's outer and inner line on a 20 x 20 speed button, and the palette
// colour it shows raised and sunken: light above and to the left while raised, below and to
// the right while sunken.
struct BevelPixel {
    QPoint at;
    QPalette::ColorRole raised;
    QPalette::ColorRole sunken;
};
// The points lie in the middle of their lines, clear of the corners where two edges meet. Sinking
// is more than swapping two colours: the outer top line goes from Light to Dark and the inner one
// from Midlight to Shadow, while at the bottom the outer line goes from Shadow to Light and the
// inner one from Dark to Midlight.
const BevelPixel kBevel[] = {
    {{10, 0}, QPalette::Light, QPalette::Dark},
    {{0, 10}, QPalette::Light, QPalette::Dark},
    {{10, 1}, QPalette::Midlight, QPalette::Shadow},
    {{1, 10}, QPalette::Midlight, QPalette::Shadow},
    {{10, 18}, QPalette::Dark, QPalette::Midlight},
    {{18, 10}, QPalette::Dark, QPalette::Midlight},
    {{10, 19}, QPalette::Shadow, QPalette::Light},
    {{19, 10}, QPalette::Shadow, QPalette::Light},
};

// The first bevel pixel of image that is not of the palette colour it should be, or nothing.
QString bevelMismatch(const QImage& image, const QPalette& palette, bool sunken) {
    for (const BevelPixel& pixel : kBevel) {
        const QPalette::ColorRole role = sunken ? pixel.sunken : pixel.raised;
        const QColor shown = image.pixelColor(pixel.at);
        // rgb() gives an opaque value on both sides, so a palette colour's alpha plays no part in
        // the comparison.
        if (shown.rgb() != palette.color(role).rgb()) {
            return QStringLiteral("(%1, %2) is %3, not %4 (%5)")
                .arg(pixel.at.x())
                .arg(pixel.at.y())
                .arg(shown.name(), palette.color(role).name(),
                     QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role));
        }
    }
    return {};
}

// The face's column just inside the bevel on the left, which the glyph leaves free while the
// button is sunken.
QStringList faceColumn(const QImage& image) {
    QStringList colours;
    // Rows 2 to 17 are the 20 rows less two bevel lines at the top and two at the bottom. That
    // makes 16 entries, the length that alternating() builds.
    for (int y = 2; y < 18; ++y) {
        colours << image.pixelColor(2, y).name();
    }
    return colours;
}

// Builds the column that faceColumn() should return, beginning with first. Passing the same colour
// twice describes a plain face.
QStringList alternating(const QColor& first, const QColor& second) {
    QStringList colours;
    for (int i = 0; i < 16; ++i) {
        colours << (i % 2 == 0 ? first : second).name();
    }
    return colours;
}

// Whether the glyph covers (x, y) of its button, where it stands raised or sunken.
bool underGlyph(const QImage& glyph, int x, int y) {
    // A 16 x 16 glyph begins at (2, 2) on a raised button and at (3, 3) on a sunken one; a pixel
    // counts as covered if either position covers it. For (18, 10) the first offset gives column
    // 16, outside the glyph, but the second gives (15, 7), inside it.
    for (const int offset : {2, 3}) {
        const QPoint at(x - offset, y - offset);
        // The bounds check has to come first, because pixel() is not defined for a point outside
        // the image.
        if (glyph.rect().contains(at) && qAlpha(glyph.pixel(at)) != 0) {
            return true;
        }
    }
    return false;
}

// Lists object names rather than captions, in menu order. A separator is an action as well and so
// appears under its own name.
QStringList itemNames(const QMenu& menu) {
    QStringList names;
    for (const QAction* item : menu.actions()) {
        names << item->objectName();
    }
    return names;
}

}  // namespace

// The slots run in the order they are declared, and a slot whose name ends in _data supplies the
// rows for the slot of the same name without that ending.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void theToolBarIsAStripAlongTheTop() {
        ShownWindow shown;
        const QFrame* toolBar = shown.window->ToolBar;
        // The width is compared with the central widget's, not with a fixed number, so the check
        // holds whatever the menu bar and the style take from the window.
        QCOMPARE(toolBar->geometry(), QRect(0, 0, shown.window->centralWidget()->width(), 23));
        QCOMPARE(toolBar->frameShape(), QFrame::Panel);
        QCOMPARE(toolBar->frameShadow(), QFrame::Raised);
        QCOMPARE(toolBar->lineWidth(), 1);
        QCOMPARE(toolBar->backgroundRole(), QPalette::Button);
        QVERIFY(toolBar->autoFillBackground());
        QCOMPARE(toolBar->focusPolicy(), Qt::NoFocus);
        QVERIFY(shown.window->ShowHint());
    }

    void theGridTakesTheRestOfTheClientArea() {
        ShownWindow shown;
        const QWidget* client = shown.window->centralWidget();
        const vcl::TStringGrid* grid = shown.window->StringGrid;
        QCOMPARE(grid->geometry(), QRect(0, 23, client->width(), client->height() - 23));
        shown.window->ToolBar->hide();
        // Hiding a child can queue the new layout as a posted event. Delivering the queue here
        // lets the grid move before its geometry is read; the same goes for showing the toolbar
        // again below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(grid->geometry(), QRect(QPoint(0, 0), client->size()));
        shown.window->ToolBar->show();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(grid->geometry(), QRect(0, 23, client->width(), client->height() - 23));
        // Masking accepts any policy that includes Tab, such as one that also takes focus on a
        // click.
        QCOMPARE(grid->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    }

    // The left edges show the grouping: with buttons 20 wide, 5 + 20 leaves a gap of 5 before 30,
    // while those at 55, 75 and 95 touch, and another gap of 5 comes before 120.
    void speedButtons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("groupIndex");
        QTest::addColumn<bool>("allowAllUp");
        QTest::addColumn<bool>("down");
        QTest::newRow("BtnExit") << "BtnExit" << 5 << "Exit application" << 0 << false << false;
        QTest::newRow("BtnCopy") << "BtnCopy" << 30 << "Copy current line to clipboard" << 0
                                 << false << false;
        // This button and the next have a group each, so pressing one does not release the other,
        // and AllowAllUp lets a second click release it. Both are expected to be down once the
        // window has been shown.
        QTest::newRow("BtnHints") << "BtnHints" << 55 << "Speedbutton hints" << 1 << true << true;
        QTest::newRow("BtnSorted") << "BtnSorted" << 75 << "Sorted list" << 2 << true << true;
        QTest::newRow("BtnFont") << "BtnFont" << 95 << "Change character font" << 0 << false
                                 << false;
        QTest::newRow("BtnHelp") << "BtnHelp" << 120 << "About this program" << 0 << false << false;
    }

    void speedButtons() {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(QString, hint);
        QFETCH(int, groupIndex);
        QFETCH(bool, allowAllUp);
        QFETCH(bool, down);
        ShownWindow shown;
        const vcl::TSpeedButton* b = button(*shown.window, name);
        // A failed check leaves the test here, before the null pointer would be used.
        QVERIFY(b);
        QCOMPARE(b->parentWidget(), shown.window->ToolBar);
        // Rows 2 to 21 of the 23 high toolbar belong to the button, which leaves row 22 for the
        // toolbar's one pixel frame at the bottom.
        QCOMPARE(b->geometry(), QRect(left, 2, 20, 20));
        QCOMPARE(b->Hint(), hint);
        QCOMPARE(b->toolTip(), hint);
        QCOMPARE(b->GroupIndex(), groupIndex);
        QCOMPARE(b->AllowAllUp(), allowAllUp);
        QCOMPARE(b->Down(), down);
        // A group index other than zero is what makes a button two-state; with zero it is a plain
        // push button.
        QCOMPARE(b->isCheckable(), groupIndex != 0);
        QCOMPARE(b->NumGlyphs(), 2);
        // The glyph holds two 16 x 16 pictures side by side, hence twice the icon's width.
        QCOMPARE(b->Glyph().size(), QSize(32, 16));
        QCOMPARE(b->iconSize(), QSize(16, 16));
        QVERIFY(!b->autoRaise());
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(b->text().isEmpty());
        QVERIFY(b->isEnabled());
    }

    // Each button is named by its hint; a two-state button tells whether it is pressed in.
    void aScreenReaderNamesTheButtons() {
        ShownWindow shown;
        for (vcl::TSpeedButton* b : shown.window->ToolBar->findChildren<vcl::TSpeedButton*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
            QVERIFY(face);
            QCOMPARE(face->text(QAccessible::Name), b->Hint());
            QCOMPARE(bool(face->state().checkable), b->GroupIndex() != 0);
            QCOMPARE(bool(face->state().checked), b->Down());
        }
        // The loop above compared the states the window starts with. Releasing a button afterwards
        // proves that the accessible state follows the button and is not fixed when the window is
        // built.
        shown.window->BtnSorted->SetDown(false);
        QVERIFY(!QAccessible::queryAccessibleInterface(shown.window->BtnSorted)->state().checked);
    }

    // A screen reader walks the toolbar in the order of its children: that is left to right.
    void aScreenReaderMeetsTheButtonsLeftToRight() {
        ShownWindow shown;
        QAccessibleInterface* toolBar =
            QAccessible::queryAccessibleInterface(shown.window->ToolBar);
        QVERIFY(toolBar);
        QStringList names;
        // Children are taken by index, because the order is what is tested. It has to match the
        // left edges 5, 30, 55, 75, 95 and 120.
        for (int i = 0; i < toolBar->childCount(); ++i) {
            names << toolBar->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(names, QStringList({"Exit application", "Copy current line to clipboard",
                                     "Speedbutton hints", "Sorted list", "Change character font",
                                     "About this program"}));
    }

    // Only the left button, pressed and released over the button, clicks it.
    void aButtonActsOnlyOnALeftClickOverIt() {
        ShownWindow shown;
        vcl::TSpeedButton* exit = shown.window->BtnExit;
        QSignalSpy clicks(exit, &QAbstractButton::clicked);
        const QPoint inside(10, 10);
        QTest::mouseClick(exit, Qt::RightButton, {}, inside);
        QTest::mouseClick(exit, Qt::MiddleButton, {}, inside);
        QCOMPARE(clicks.count(), 0);
        QTest::mousePress(exit, Qt::LeftButton, {}, inside);
        // The button is 20 wide, so x = 40 is outside it. Leaving with the button held and
        // releasing there must cancel the click.
        QTest::mouseMove(exit, QPoint(40, 10));
        QTest::mouseRelease(exit, Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(clicks.count(), 0);
        QTest::mouseClick(exit, Qt::LeftButton, {}, inside);
        QCOMPARE(clicks.count(), 1);
        // This button has group index 0, so a completed click does not leave it down.
        QVERIFY(!exit->Down());
    }

    // A two-state button flips first, and its click then sees the new state.
    void aToggleButtonFlipsBeforeItsClickIsReported() {
        ShownWindow shown;
        vcl::TSpeedButton* sorted = shown.window->BtnSorted;
        QList<bool> seen;
        // The lambda runs inside the click, so it records what a click handler would find. The
        // button starts down: the first click has to report false and the second true.
        connect(sorted, &QAbstractButton::clicked, this, [&] { seen << sorted->Down(); });
        QTest::mouseClick(sorted, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(sorted, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(seen, QList<bool>({false, true}));
        QVERIFY(shown.window->BtnHints->Down());  // buttons of other groups stay as they were
    }

    void groupsAndAllowAllUp() {
        // The parent is declared before its buttons, so they are destroyed first and take
        // themselves off its list of children. The other way round, the parent would try to delete
        // objects that live on the stack.
        QWidget strip;
        vcl::TSpeedButton a(&strip), b(&strip), other(&strip), plain(&strip);
        for (vcl::TSpeedButton* each : {&a, &b}) {
            each->SetGroupIndex(3);
        }
        // The four buttons cover the cases: a and b share a group that must keep one down, other
        // may be released, and plain stays in group 0.
        other.SetGroupIndex(4);
        other.SetAllowAllUp(true);
        a.SetDown(true);
        other.SetDown(true);
        // Pressing b releases a, its partner in group 3, and leaves the button of group 4 alone.
        b.click();
        QVERIFY(b.Down() && !a.Down() && other.Down());
        b.click();  // without AllowAllUp a down button stays down
        QVERIFY(b.Down());
        other.click();
        QVERIFY(!other.Down());
        // Without a group there is no down state to hold, so the request has no effect.
        plain.SetDown(true);
        QVERIFY(!plain.Down());
    }

    void hintsShowOnlyWhileTheFormsShowHintIsOn() {
        ShownWindow shown;
        vcl::TSpeedButton* font = shown.window->BtnFont;
        // Sends the event that resting the mouse would cause, without the wait, and tells whether
        // the button's own hint is now showing. Comparing the text keeps another widget's tooltip
        // from counting.
        const auto askForHint = [&] {
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), font->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(font, &help);
            return QToolTip::isVisible() && QToolTip::text() == font->Hint();
        };
        QVERIFY(askForHint());
        shown.window->SetShowHint(false);
        // A tooltip may go away with a delay, so this waits. Asking again while the old one was
        // still visible would look like a hint that had been shown.
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(!askForHint());
        shown.window->SetShowHint(true);
        QVERIFY(askForHint());
        // The tooltip is shared by the whole application, so it is taken down before the next
        // test.
        QToolTip::hideText();
    }

    // No other control of the window has a hint of its own.
    void onlyTheSpeedButtonsHaveHints() {
        ShownWindow shown;
        // The search covers all levels, so menus and the parts inside the grid are checked along
        // with the window's direct children.
        for (const QWidget* widget : shown.window->findChildren<QWidget*>()) {
            if (!qobject_cast<const vcl::TSpeedButton*>(widget)) {
                QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
            }
        }
    }

    // At twice the pixel density every glyph pixel becomes a 2 x 2 block of the same colour.
    void picturesScaleWithoutBlur() {
        ShownWindow shown;
        // A 16 x 16 icon at a ratio of 2.0 gives 32 x 32 real pixels, which are checked in steps
        // of two: each block's top left pixel against its other three. Smoothing would give some
        // block mixed colours.
        const QImage image = shown.window->BtnHints->icon()
                                 .pixmap(QSize(16, 16), 2.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        int colours = 0;
        for (int y = 0; y < 32; y += 2) {
            for (int x = 0; x < 32; x += 2) {
                const QRgb pixel = image.pixel(x, y);
                QCOMPARE(image.pixel(x + 1, y), pixel);
                QCOMPARE(image.pixel(x, y + 1), pixel);
                QCOMPARE(image.pixel(x + 1, y + 1), pixel);
                // Adds 1 for each block that differs from the first one. Without this count an
                // empty or single-coloured picture would pass the block checks.
                colours += pixel != image.pixel(0, 0);
            }
        }
        QVERIFY(colours > 0);
    }

    void theBackgroundOfAPictureIsTransparent() {
        ShownWindow shown;
        const QImage up = shown.window->BtnExit->icon().pixmap(QSize(16, 16)).toImage();
        QCOMPARE(qAlpha(up.pixel(0, 15)), 0);
        // The glyph itself keeps its opaque background colour; the transparency appears in the
        // icon made from it. Both checks look at the bottom-left pixel.
        const QImage glyph = shown.window->BtnExit->Glyph().toImage();
        QCOMPARE(glyph.pixelColor(0, 15), QColor(128, 128, 0));
    }

    void theBevelIsDrawnInThePalettesColours_data() { addLookRows(); }

    // Down, up and pressed: the bevel and the face take the button's palette colours (as the
    // style polishes them) whatever the style.
    void theBevelIsDrawnInThePalettesColours() {
        QFETCH(QString, style);
        QFETCH(QPalette, palette);
        // Set before the window exists, so that the window is created under this look, and
        // destroyed after it.
        const ScopedLook look(style, palette);
        ShownWindow shown;
        vcl::TSpeedButton* sorted = shown.window->BtnSorted;
        // From here on the expected colours come from the button, no longer from the data row.
        palette = sorted->palette();
        QVERIFY(sorted->Down());
        const QImage down = drawn(*sorted);
        sorted->SetDown(false);
        const QImage up = drawn(*sorted);
        // The button is up at this point and the mouse is held while the picture is taken, which
        // shows pressed apart from down. A release over the button would toggle it, so it is
        // released outside.
        QTest::mousePress(sorted, Qt::LeftButton, {}, QPoint(10, 10));
        const QImage pressed = drawn(*sorted);
        QTest::mouseRelease(sorted, Qt::LeftButton, {}, QPoint(40, 10));  // away: no click
        QVERIFY(!sorted->Down());

        QString mismatch = bevelMismatch(up, palette, false);
        QVERIFY2(mismatch.isEmpty(), qPrintable("up: " + mismatch));
        mismatch = bevelMismatch(pressed, palette, true);
        QVERIFY2(mismatch.isEmpty(), qPrintable("pressed: " + mismatch));
        mismatch = bevelMismatch(down, palette, true);
        QVERIFY2(mismatch.isEmpty(), qPrintable("down: " + mismatch));
        // The glyph's bottom-left pixel is transparent: the face shows through it.
        const QColor face = palette.color(QPalette::Button).toRgb();
        // Pixel (0, 15) of a raised glyph lands at (2, 17), since the glyph begins at (2, 2).
        QCOMPARE(up.pixelColor(2, 17).name(), face.name());
        // A button that is merely pressed keeps a plain face, while one that is down has a pattern
        // of the light and the face colour.
        QCOMPARE(faceColumn(pressed), alternating(face, face));
        const QColor light = palette.color(QPalette::Light).toRgb();
        const QStringList checkered = faceColumn(down);
        // Either colour may come first, as the test does not fix where the pattern begins.
        QVERIFY2(checkered == alternating(light, face) || checkered == alternating(face, light),
                 qPrintable(checkered.join(' ')));
    }

    void aDownButtonStandsOutFromAnUpOne_data() { addLookRows(); }

    // Around its glyph, a quarter of a down button or more differs clearly from the same button
    // up, by a contrast ratio of 1.8 or more, in light and dark palettes alike.
    void aDownButtonStandsOutFromAnUpOne() {
        QFETCH(QString, style);
        QFETCH(QPalette, palette);
        const ScopedLook look(style, palette);
        ShownWindow shown;
        vcl::TSpeedButton* sorted = shown.window->BtnSorted;
        const QImage down = drawn(*sorted);
        sorted->SetDown(false);
        const QImage up = drawn(*sorted);
        // Takes the first of the two pictures. Its transparent pixels are needed, because
        // underGlyph() goes by alpha.
        const QImage glyph = vcl::GlyphPart(sorted->Glyph().toImage(), 2, 0).toImage();
        int compared = 0;
        int standingOut = 0;
        for (int y = 0; y < up.height(); ++y) {
            for (int x = 0; x < up.width(); ++x) {
                // The glyph moves by one pixel when the button sinks, which would count as
                // contrast by itself, so its pixels in both positions are left out.
                if (!underGlyph(glyph, x, y)) {
                    ++compared;
                    standingOut += contrastRatio(up.pixelColor(x, y), down.pixelColor(x, y)) >= 1.8;
                }
            }
        }
        QVERIFY2(
            standingOut * 4 >= compared,
            qPrintable(QStringLiteral("%1 of %2 pixels stand out").arg(standingOut).arg(compared)));
    }

    void theMenuBarHoldsItsMenus() {
        ShownWindow shown;
        QCOMPARE(shown.window->menuBar(), shown.window->MainMenu);
        QStringList titles;
        // The bar's actions stand for its menus, and their text keeps the & that marks the access
        // key.
        for (const QAction* menu : shown.window->MainMenu->actions()) {
            titles << menu->text();
        }
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&Options", "&Help"}));
        QCOMPARE(itemNames(*shown.window->MnuFile), QStringList({"MnuFileExit"}));
        QCOMPARE(itemNames(*shown.window->MnuEdit), QStringList({"MnuEditCopy"}));
        QCOMPARE(itemNames(*shown.window->MnuOptions),
                 QStringList({"MnuOptToolBar", "MnuOptHints", "N1", "MnuOptSorted", "MnuOptFont"}));
        QCOMPARE(itemNames(*shown.window->MnuHelp), QStringList({"MnuHelpAbout"}));
        QVERIFY(shown.window->N1->isSeparator());
    }

    // An item's text is its caption: the menu shows the shortcut's text after it by itself, and a
    // screen reader gets the caption as the item's name and the shortcut as its key binding.
    void menuItems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("spoken");
        // The key string serves twice, parsed as the expected shortcut and unchanged as the
        // expected text. An empty string stands for an item with no shortcut.
        const auto row = [](const char* name, const char* text, const char* key,
                            const char* spoken) {
            QTest::newRow(name) << name << text << QKeySequence(key) << key << spoken;
        };
        row("MnuFileExit", "E&xit", "Alt+X", "Exit");
        row("MnuEditCopy", "&Copy", "Ctrl+C", "Copy");
        row("MnuOptToolBar", "&ToolBar", "", "ToolBar");
        row("MnuOptHints", "&Hints", "", "Hints");
        row("MnuOptSorted", "&Sorted", "Ctrl+S", "Sorted");
        row("MnuOptFont", "&Font...", "Ctrl+F", "Font...");
        row("MnuHelpAbout", "&About...", "F1", "About...");
    }

    void menuItems() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, key);
        QFETCH(QString, keyText);
        QFETCH(QString, spoken);
        ShownWindow shown;
        QAction* item = shown.window->findChild<QAction*>(name);
        QVERIFY(item);
        QCOMPARE(item->text(), text);
        QCOMPARE(item->shortcut(), key);
        // The native text depends on the language, which is why main() sets the locale before the
        // application starts.
        QCOMPARE(item->shortcut().toString(QKeySequence::NativeText), keyText);
        // This holds for the options as well: the menu puts no check mark on the toolbar, hints or
        // sorting items.
        QVERIFY(!item->isCheckable() && !item->isChecked());
        QVERIFY(item->isEnabled() && item->isVisible());
        QAccessibleInterface* face = accessibleItem(*item);
        QVERIFY(face);
        // The spoken name is the caption without its &, so "E&xit" becomes "Exit".
        QCOMPARE(face->text(QAccessible::Name), spoken);
        if (!key.isEmpty()) {
            QCOMPARE(face->text(QAccessible::Accelerator), keyText);
        }
    }

    // A shortcut works while the window is active, with the menus closed.
    void shortcutsWorkWithoutOpeningTheMenu() {
        ShownWindow shown;
        shown.window->activateWindow();
        // A window shortcut fires only while its window is active, and activation can arrive
        // later, so the keys have to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        QSignalSpy copies(shown.window->MnuEditCopy, &QAction::triggered);
        QSignalSpy sorts(shown.window->MnuOptSorted, &QAction::triggered);
        // The keys go to the grid, not to a menu, so the shortcut has to be caught at window
        // level.
        QTest::keyClick(shown.window->StringGrid, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(shown.window->StringGrid, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(copies.count(), 1);
        QCOMPARE(sorts.count(), 1);
        QVERIFY(!shown.window->MnuFile->isVisible());
    }

    void theFontDialogHoldsTheGridFont() {
        ShownWindow shown;
        const vcl::TFont& font = shown.window->FontDialog->Font;
        QCOMPARE(font.Name(), std::string("Arial"));
        QCOMPARE(font.Height(), -13);
        QCOMPARE(font.Color(), vcl::clWindowText);
        QVERIFY(font.Style() == vcl::TFontStyles());
        const vcl::TFontDialog& dialog = *shown.window->FontDialog;
        QCOMPARE(dialog.MinFontSize, 0);
        QCOMPARE(dialog.MaxFontSize, 0);
        // The whole set is compared, so an additional option would fail as much as a missing one.
        QCOMPARE(dialog.Options, vcl::TFontDialogOptions(vcl::TFontDialogOption::fdEffects |
                                                         vcl::TFontDialogOption::fdApplyButton));
    }
};

// The shortcut values of the form definition and edge values around them.
class ShortCutTest : public QObject {
    Q_OBJECT

private slots:
    // A value is a key code plus modifier bits: 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for
    // Alt. A value whose key is not supported gives an empty text and an empty key sequence
    // together.
    void shortCuts_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("none") << 0 << "" << QKeySequence();
        // 32856 is 0x8058, that is 0x8000 for Alt plus 0x58, the code of X.
        QTest::newRow("Alt+X") << 32856 << "Alt+X" << QKeySequence(Qt::ALT | Qt::Key_X);
        QTest::newRow("Ctrl+C") << 16451 << "Ctrl+C" << QKeySequence(Qt::CTRL | Qt::Key_C);
        QTest::newRow("Ctrl+S") << 16467 << "Ctrl+S" << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("Ctrl+F") << 16454 << "Ctrl+F" << QKeySequence(Qt::CTRL | Qt::Key_F);
        QTest::newRow("F1") << 112 << "F1" << QKeySequence(Qt::Key_F1);
        // The function keys run without a gap from 0x70, so F24 is 0x70 + 23 = 0x87. The next two
        // rows lie just outside that range and have to give nothing.
        QTest::newRow("F24") << 0x87 << "F24" << QKeySequence(Qt::Key_F24);
        QTest::newRow("after F24") << 0x88 << "" << QKeySequence();
        QTest::newRow("before F1") << 0x6F << "" << QKeySequence();
        QTest::newRow("digit 0") << 0x30 << "0" << QKeySequence(Qt::Key_0);
        QTest::newRow("Shift+9") << 0x2039 << "Shift+9" << QKeySequence(Qt::SHIFT | Qt::Key_9);
        QTest::newRow("letter A") << 0x41 << "A" << QKeySequence(Qt::Key_A);
        QTest::newRow("all three, in order")
            << 0xE05A << "Shift+Ctrl+Alt+Z"
            << QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_Z);
        QTest::newRow("modifier without a key") << 0x4000 << "" << QKeySequence();
        // Letters are known by their upper-case codes, 0x41 to 0x5A. 0x61 lies beyond them, and
        // the Ctrl bit does not rescue it.
        QTest::newRow("lower-case code is no key") << 0x4061 << "" << QKeySequence();
        QTest::newRow("space") << 0x20 << "" << QKeySequence();
    }

    // Where Qt would write the keys otherwise than the item's text, that text follows a tab.
    void bindShortCut_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("none") << 0 << "&Go" << QKeySequence();
        // Ctrl with the space code: a modifier does not make an unsupported key usable, so the
        // item keeps its caption and gets no shortcut.
        QTest::newRow("no key of ours") << 0x4020 << "&Go" << QKeySequence();
        QTest::newRow("Alt+X, as Qt writes it") << 32856 << "&Go" << QKeySequence("Alt+X");
        QTest::newRow("F1, as Qt writes it") << 112 << "&Go" << QKeySequence("F1");
        QTest::newRow("Qt writes Ctrl before Shift")
            << 0x6041 << "&Go\tShift+Ctrl+A" << QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_A);
    }

    void bindShortCut() {
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(QKeySequence, key);
        QAction item(QStringLiteral("&Go"));
        // The value travels as a property of the action, so it has to be set before BindShortCut()
        // is called.
        item.setProperty("ShortCut", value);
        vcl::BindShortCut(item);
        QCOMPARE(item.text(), text);
        QCOMPARE(item.shortcut(), key);
        QCOMPARE(item.shortcutContext(), Qt::WindowShortcut);
    }

    // Runs both conversions on the same value, so that the text shown and the key that works
    // cannot drift apart.
    void shortCuts() {
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(QKeySequence, key);
        QCOMPARE(vcl::ShortCutToText(vcl::TShortCut(value)), text);
        QCOMPARE(vcl::ShortCutToKey(vcl::TShortCut(value)), key);
    }
};

int main(int argc, char** argv) {
    // Both variables have to be set before the application object is built, since Qt picks its
    // platform and locale as it starts. The offscreen platform lets the tests run without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "en_US.UTF-8");
    vcl::TApplication application(argc, argv);
    const ProgramFolder folder;
    LayoutTest layout;
    ShortCutTest shortCuts;
    // The single | runs both test classes even if the first one fails, where || would skip the
    // second. The exit code is zero only if both passed; otherwise it is a bitwise mix, not a
    // count of failures.
    return QTest::qExec(&layout, argc, argv) | QTest::qExec(&shortCuts, argc, argv);
}

#include "tst_layout.moc"
