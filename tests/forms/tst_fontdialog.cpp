// The font dialog with Apply and colour, driven through its real widgets offscreen, and the
// seam that answers it in tests of other forms.
#include "FormTestSupport.h"
#include "LookSupport.h"
#include "vcl/Exception.h"
#include "vcl/TFontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using vcl::TColor;
using vcl::TFont;
using vcl::TFontStyle;
using vcl::TFontStyles;

// Fonts and pitches are columns of the data tables below, which QTest stores by metatype. The
// types live in namespace vcl, but the macro has to stand outside it.
Q_DECLARE_METATYPE(vcl::TFont)
Q_DECLARE_METATYPE(vcl::TFontPitch)

namespace vcl {

// Writes a style set for failure messages in the fixed order of the table below, whatever order
// the set was built in: underline and bold give "bold+underline", an empty set gives "none".
QString styleNames(TFontStyles styles) {
    QStringList names;
    const std::pair<TFontStyle, const char*> all[] = {{TFontStyle::fsBold, "bold"},
                                                      {TFontStyle::fsItalic, "italic"},
                                                      {TFontStyle::fsUnderline, "underline"},
                                                      {TFontStyle::fsStrikeOut, "strike-out"}};
    for (const auto& [style, name] : all) {
        if (styles.Contains(style)) {
            names << QString::fromLatin1(name);
        }
    }
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char('+'));
}

// QCOMPARE finds this overload through the namespace of its argument, which is why it is in vcl
// beside TFont. Without it a failed comparison would not say how the two fonts differ.
// QTest::toString allocates the text and QCOMPARE frees it.
char* toString(const TFont& font) {
    return QTest::toString(QStringLiteral("%1 height %2 at %3 ppi, style %4, pitch %5, colour %6")
                               .arg(QString::fromStdString(font.Name()))
                               .arg(font.Height())
                               .arg(font.PixelsPerInch())
                               .arg(styleNames(font.Style()))
                               .arg(int(font.Pitch()))
                               .arg(font.Color()));
}

}  // namespace vcl

namespace {

// Colours are 0x00BBGGRR, with red in the lowest byte, the reverse of the usual RGB notation.
constexpr TColor kRed = 0x0000FF;
const TFontStyles kBoldUnderlineStrikeOut{TFontStyle::fsBold, TFontStyle::fsUnderline,
                                          TFontStyle::fsStrikeOut};

// A negative height is that of the characters, a positive one that of the cell, which includes the
// room above and below them. With the defaults the result differs from TFont() in name and height
// at most, so tests can use it for what an edited default font should become. The pitch is left as
// TFont sets it.
TFont makeFont(const char* name, int height, TFontStyles style = {},
               TColor color = vcl::clWindowText, int ppi = 96) {
    TFont font;
    font.SetName(name);
    font.SetPixelsPerInch(ppi);
    font.SetHeight(height);
    font.SetStyle(style);
    font.SetColor(color);
    return font;
}

// The controls of the open dialog, found by the names it gives them, and what a user does
// with them.
struct OpenDialog {
    // Not owned. The dialog belongs to the running Execute(), so an OpenDialog is good only inside
    // the drive function that receives it.
    QDialog* dialog;

    template <class Widget>
    Widget* find(const char* name) const {
        // Gives null when no child of that type has the name. A control renamed in the dialog
        // therefore has to be renamed here as well.
        return dialog->findChild<Widget*>(QString::fromLatin1(name));
    }
    QListWidget* list(const char* name) const { return find<QListWidget>(name); }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return find<QCheckBox>(name); }
    QComboBox* colors() const { return find<QComboBox>("ColorBox"); }
    QLabel* sample() const { return find<QLabel>("SampleText"); }
    // Gives null for a button the dialog was opened without; optionsDecideEffectsAndApply relies
    // on that to tell whether Apply exists.
    QPushButton* button(QDialogButtonBox::StandardButton which) const {
        return dialog->findChild<QDialogButtonBox*>()->button(which);
    }
    // A list without a current item gives an empty string, so a comparison fails with a readable
    // message instead of following a null pointer.
    QString current(const char* listName) const {
        const QListWidgetItem* item = list(listName)->currentItem();
        return item ? item->text() : QString();
    }

    void click(const char* listName, const QString& text) const {
        QListWidget* view = list(listName);
        const QList<QListWidgetItem*> found = view->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        // A click only reaches what is visible, so the item is scrolled into view first and its
        // rectangle is read afterwards. The rectangle is in the viewport's coordinates, hence the
        // click goes to the viewport and not to the list.
        view->scrollToItem(found.first());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualItemRect(found.first()).center());
    }
    // Empties the box with a real key before typing, so that an empty size can be tested too:
    // keyClicks() with an empty string sends nothing and the box stays empty.
    void typeSize(const QString& size) const {
        QLineEdit* sizeEdit = edit("SizeEdit");
        sizeEdit->setFocus();
        sizeEdit->selectAll();
        QTest::keyClick(sizeEdit, Qt::Key_Backspace);
        QTest::keyClicks(sizeEdit, size);
    }
    void toggle(const char* boxName) const {
        QCheckBox* checkBox = box(boxName);
        // Clicks near the left edge, where the indicator is. The default point is the widget's
        // centre, which in a wide check box can lie beyond the caption, where a click does not
        // count.
        QTest::mouseClick(checkBox, Qt::LeftButton, {}, QPoint(6, checkBox->height() / 2));
    }
    void chooseColor(const QString& name) const {
        // findText() gives -1 for a colour that is not in the box, and setting that index would
        // clear the choice without any error, so the name is checked first.
        QVERIFY2(colors()->findText(name) >= 0, qPrintable(name));
        colors()->setCurrentIndex(colors()->findText(name));
    }
    void press(QDialogButtonBox::StandardButton which) const {
        QTest::mouseClick(button(which), Qt::LeftButton);
    }
    // Sends the key where a keyboard would, to the widget with the focus, and to the dialog if
    // there is none. Enter and Esc thus have to find their way from a list up to the dialog; a
    // test that cares sets the focus beforehand.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : dialog, key, modifiers);
    }
};

// Both images of a comparison pass through here, so they have one pixel format without alpha and
// their colours can be compared directly.
QImage drawn(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The current item's rectangle in the list's own coordinates, as the list draws it.
QRect currentItemRect(const QListWidget& list) {
    // visualItemRect() counts from the viewport, while a picture of the whole list includes its
    // border. With the viewport at (1, 1), an item at (0, 0) is found at (1, 1) in the picture.
    return list.visualItemRect(list.currentItem()).translated(list.viewport()->pos());
}

// How many pixels of the outline of rect differ in shown from reference by a contrast ratio of
// 3 or more, the least that WCAG asks of a focus indicator against what it stands on.
int outlineStandingOut(const QImage& shown, const QImage& reference, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // Each corner pixel meets two of these conditions but is visited once, so the count
            // can reach 2 * (width + height) - 4, the total the caller compares it with. Both
            // pictures must have the same size and contain rect.
            const bool outline =
                x == rect.left() || x == rect.right() || y == rect.top() || y == rect.bottom();
            count +=
                outline && contrastRatio(shown.pixelColor(x, y), reference.pixelColor(x, y)) >= 3;
        }
    }
    return count;
}

// How many pixels of the outline of rect in image stand out from the colour most of them have
// (the item's background) by a contrast ratio of 1.5 or more: the ink of text that reaches
// where a focus frame goes.
int inkOnOutline(const QImage& image, const QRect& rect) {
    QList<QRgb> outline;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        outline << image.pixel(x, rect.top()) << image.pixel(x, rect.bottom());
    }
    // The top and bottom rows have already supplied the corners, so the sides start one pixel
    // below and end one above. No pixel is counted twice.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        outline << image.pixel(rect.left(), y) << image.pixel(rect.right(), y);
    }
    QMap<QRgb, int> counts;
    for (const QRgb pixel : outline) {
        ++counts[pixel];
    }
    // keyValueBegin() walks the map as pairs of colour and count, so the comparison is by count
    // and first is the commonest colour. The rectangle must not be empty, as there has to be at
    // least one entry to take.
    const QRgb background =
        std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                         [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    return int(std::count_if(outline.begin(), outline.end(), [background](QRgb pixel) {
        // The threshold is lower than the 3 asked of a focus frame, so that the pale, smoothed
        // edges of letters count as ink as well.
        return contrastRatio(QColor(pixel), QColor(background)) >= 1.5;
    }));
}

// A style under which dialog buttons carry icons, as desktop themes give them.
class ButtonIconStyle : public QProxyStyle {
public:
    // Changes the answer to one hint and passes all others to the base style, so the dialog
    // otherwise looks as usual. theButtonsCarryNoIcons runs under it.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons
                   ? 1
                   : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

using Drive = std::function<void(const OpenDialog&)>;

// Runs component's dialog and drive on it as soon as it is open; returns what Execute returns.
// A dialog drive leaves open is cancelled, so that a failed check cannot hang the test.
bool execute(vcl::TFontDialog& component, const Drive& drive, bool* opened = nullptr) {
    // Execute() does not return while its dialog is open, so the work is queued first and runs
    // inside the dialog's event loop. The references it captures stay valid because this function
    // is itself still waiting in Execute() at that time.
    QTimer::singleShot(0, [&drive, opened] {
        // The component does not hand out its dialog; it is found as the modal widget of the
        // application.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (opened) {
            *opened = dialog != nullptr;
        }
        if (!dialog) {
            return;
        }
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        drive(OpenDialog{dialog});
        // A failed check inside drive returns from drive alone, so control still arrives here with
        // the dialog open. After a drive that ended the dialog itself there is nothing left to do.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    return component.Execute();
}

// Each Apply the component emits: its Font then, and whether a dialog was still open.
struct AppliedFonts {
    explicit AppliedFonts(vcl::TFontDialog& component) {
        // The connection keeps a pointer to this recorder, so it must stay where it was built and
        // live until the last Apply. Font is read at the moment of the signal, which shows that
        // the component has stored the new font before it emits Apply.
        QObject::connect(&component, &vcl::TFontDialog::Apply, [this, &component] {
            fonts.push_back(component.Font);
            whileOpen.push_back(QApplication::activeModalWidget() != nullptr);
        });
    }
    std::vector<TFont> fonts;
    std::vector<bool> whileOpen;
};

}  // namespace

// Every test works on a new component with default settings, driven either through the real
// widgets with execute() or through a FontDialogAnswer and a direct call of Execute(). Since
// init() and cleanup() run around each data row too, no row sees the font or options of another.
class FontDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> owner_;
    // Owned by owner_ as its child, and deleted with it; the pointer is good from init() to
    // cleanup().
    vcl::TFontDialog* component_ = nullptr;

private slots:
    void init() {
        owner_ = std::make_unique<QWidget>();
        component_ = new vcl::TFontDialog(owner_.get());
    }

    void cleanup() {
        // Takes away any handler still set, so that the next test gets the real dialog. This
        // happens before the component goes.
        vcl::SetFontDialogHandler({});
        owner_.reset();
    }

    void theComponentHasTheFormsSettings() {
        QCOMPARE(component_->parent(), owner_.get());
        QCOMPARE(component_->Font, TFont());
        // A bound of 0 stands for no bound, as the rows of sizeBounds show: with both at 0, sizes
        // of 1 and 200 points are accepted.
        QCOMPARE(component_->MinFontSize, 0);
        QCOMPARE(component_->MaxFontSize, 0);
        QVERIFY(component_->Options.testFlag(vcl::TFontDialogOption::fdEffects));
        QVERIFY(component_->Options.testFlag(vcl::TFontDialogOption::fdApplyButton));
    }

    void opensOnTheFont_data() {
        QTest::addColumn<TFont>("font");
        QTest::addColumn<QString>("faceShown");
        // The face is expected twice because the edit box keeps the name the font has, while the
        // list can only highlight an installed family. The two differ for Arial and for a name in
        // other letter case.
        QTest::addColumn<QString>("faceListed");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("strikeOut");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QString>("color");
        // fontconfig shows Liberation Sans for Arial; the dialog still names the font's face.
        QTest::newRow("the form's font") << TFont() << "Arial"
                                         << "Liberation Sans"
                                         << "Regular"
                                         << "10" << false << false << "Window text";
        // Underline has a check box of its own and is no part of the style name, so this font
        // reads "Bold Italic" with the box checked. Its size is 16 * 72 / 96 = 12 points.
        QTest::newRow("bold italic underlined red")
            << makeFont("DejaVu Sans", -16,
                        {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline}, kRed)
            << "DejaVu Sans"
            << "DejaVu Sans"
            << "Bold Italic"
            << "12" << false << true << "Red";
        // At 120 ppi the same 12 points take 20 pixels: 20 * 72 / 120 = 12. A dialog that assumed
        // 96 ppi would show 15.
        QTest::newRow("struck-out bold navy at 120 ppi")
            << makeFont("Liberation Serif", -20, {TFontStyle::fsBold, TFontStyle::fsStrikeOut},
                        0x800000, 120)
            << "Liberation Serif"
            << "Liberation Serif"
            << "Bold"
            << "12" << true << false << "Navy";
        QTest::newRow("face in other letter case")
            << makeFont("dejavu serif", -13, {TFontStyle::fsItalic}) << "dejavu serif"
            << "DejaVu Serif"
            << "Italic"
            << "10" << false << false << "Window text";
    }

    void opensOnTheFont() {
        QFETCH(TFont, font);
        QFETCH(QString, faceShown);
        QFETCH(QString, faceListed);
        QFETCH(QString, style);
        QFETCH(QString, size);
        QFETCH(bool, strikeOut);
        QFETCH(bool, underline);
        QFETCH(QString, color);
        // The font has to be set before the dialog opens, since the dialog fills its controls from
        // it.
        component_->Font = font;
        execute(*component_, [&](const OpenDialog& open) {
            QCOMPARE(open.dialog->windowTitle(), QStringLiteral("Font"));
            QCOMPARE(open.edit("FaceEdit")->text(), faceShown);
            QCOMPARE(open.current("FaceList"), faceListed);
            QCOMPARE(open.edit("StyleEdit")->text(), style);
            QCOMPARE(open.current("StyleList"), style);
            QCOMPARE(open.edit("SizeEdit")->text(), size);
            QCOMPARE(open.current("SizeList"), size);
            QCOMPARE(open.box("StrikeOutBox")->isChecked(), strikeOut);
            QCOMPARE(open.box("UnderlineBox")->isChecked(), underline);
            QCOMPARE(open.colors()->currentText(), color);
        });
    }

    void colorChoices_data() {
        QTest::addColumn<int>("current");
        // Empty when the current colour is among the 16 standard ones, in which case the box must
        // not gain an entry.
        QTest::addColumn<QString>("extra");
        QTest::newRow("standard black") << 0x000000 << QString();
        QTest::newRow("standard aqua") << 0xFFFF00 << QString();
        QTest::newRow("window text") << int(vcl::clWindowText) << "Window text";
        QTest::newRow("button face") << int(vcl::clBtnFace) << "Button face";
        // The number in the caption is the low byte in decimal: 0x40 is 64.
        QTest::newRow("unnamed system colour") << int(0x80000040u) << "System colour 64";
        QTest::newRow("custom") << 0x123456 << "Custom";
    }

    // The 16 standard colours as 0x00BBGGRR, then the font's own when it is none of them.
    void colorChoices() {
        QFETCH(int, current);
        QFETCH(QString, extra);
        const std::vector<std::pair<QString, int>> standard = {
            {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
            {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
            {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
            {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
        };
        component_->Font.SetColor(current);
        execute(*component_, [&](const OpenDialog& open) {
            QComboBox* colors = open.colors();
            // 16 entries for a standard colour, 17 for any other; the additional one comes last.
            QCOMPARE(colors->count(), int(standard.size()) + (extra.isEmpty() ? 0 : 1));
            for (int i = 0; i < int(standard.size()); ++i) {
                QCOMPARE(colors->itemText(i), standard[i].first);
                QCOMPARE(colors->itemData(i).toInt(), standard[i].second);
            }
            if (!extra.isEmpty()) {
                QCOMPARE(colors->itemText(colors->count() - 1), extra);
            }
            // The entry carries the exact value and not a colour worked out from it, so a system
            // colour such as clWindowText is still a system colour when the dialog hands it back.
            QCOMPARE(colors->currentData().toInt(), current);
        });
    }

    void applyTakesTheChosenFontWhileTheDialogStaysOpen() {
        AppliedFonts applied(*component_);
        // The expected result of the first Apply: 14 points at 96 ppi are 14 * 96 / 72 = 18.67
        // pixels, rounded to 19. The second, 16 points, is 21.33 and becomes 21.
        TFont first = makeFont("DejaVu Sans Mono", -19, kBoldUnderlineStrikeOut, kRed);
        // No control sets the pitch; the fixed pitch is expected because the chosen face has it.
        first.SetPitch(vcl::TFontPitch::fpFixed);
        TFont second = first;
        second.SetHeight(-21);
        const bool ok = execute(*component_, [&](const OpenDialog& open) {
            open.click("FaceList", "DejaVu Sans Mono");
            open.click("StyleList", "Bold");
            open.typeSize("14");
            open.toggle("UnderlineBox");
            open.toggle("StrikeOutBox");
            open.chooseColor("Red");
            open.press(QDialogButtonBox::Apply);
            // Checked while the dialog is open, as the font has to be in the component at once and
            // not when the dialog ends.
            QCOMPARE(component_->Font, first);
            open.click("SizeList", "16");
            open.press(QDialogButtonBox::Apply);
            QVERIFY(open.dialog->isVisible());
            // Chosen but not applied before Cancel. The 24 pixels that 18 points would make must
            // appear neither in the recorded fonts nor in the component.
            open.click("SizeList", "18");
            open.press(QDialogButtonBox::Cancel);
        });
        QVERIFY(!ok);
        QCOMPARE(applied.fonts, std::vector<TFont>({first, second}));
        QCOMPARE(applied.whileOpen, std::vector<bool>({true, true}));
        QCOMPARE(component_->Font, second);
    }

    void theSampleShowsEveryEffect() {
        execute(*component_, [&](const OpenDialog& open) {
            open.click("FaceList", "DejaVu Serif");
            open.click("StyleList", "Bold Italic");
            open.typeSize("36");
            open.toggle("UnderlineBox");
            open.toggle("StrikeOutBox");
            open.chooseColor("Green");
            const QFont shown = open.sample()->font();
            // QFontInfo names the family actually used for drawing, so a sample that fell back to
            // another face would fail even if it had asked for the right one.
            QCOMPARE(QFontInfo(shown).family(), QStringLiteral("DejaVu Serif"));
            // 36 points at 96 ppi: 36 * 96 / 72 = 48 pixels.
            QCOMPARE(shown.pixelSize(), 48);
            QVERIFY(shown.bold() && shown.italic() && shown.underline() && shown.strikeOut());
            QCOMPARE(open.sample()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
            QCOMPARE(open.sample()->text(), QStringLiteral("AaBbYyZz"));
        });
    }

    void endings_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK button") << "ok" << true;
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("Cancel button") << "cancel" << false;
        QTest::newRow("Esc") << "escape" << false;
        QTest::newRow("close box") << "close" << false;
    }

    // OK takes what the dialog shows, even without Apply; every other ending leaves Font alone.
    void endings() {
        QFETCH(QString, ending);
        QFETCH(bool, ok);
        AppliedFonts applied(*component_);
        const bool result = execute(*component_, [&](const OpenDialog& open) {
            open.click("StyleList", "Italic");
            open.click("SizeList", "12");
            // Puts the focus in a list, so that Enter and Esc are pressed where a list could take
            // them for itself, and not on a button.
            open.list("FaceList")->setFocus();
            if (ending == "ok") {
                open.press(QDialogButtonBox::Ok);
            } else if (ending == "enter") {
                open.key(Qt::Key_Return);
            } else if (ending == "cancel") {
                open.press(QDialogButtonBox::Cancel);
            } else if (ending == "escape") {
                open.key(Qt::Key_Escape);
            } else {
                open.dialog->close();
            }
            // The ending itself has to close the dialog. Checked here, before execute() would
            // reject one that was still open.
            QVERIFY(!open.dialog->isVisible());
        });
        QCOMPARE(result, ok);
        // 12 points at 96 ppi are 16 pixels, and the face is still Arial because it was not
        // touched. For the endings without OK the untouched default is expected, although style
        // and size had been changed in the dialog.
        QCOMPARE(component_->Font, ok ? makeFont("Arial", -16, {TFontStyle::fsItalic}) : TFont());
        // OK hands the font over through the return of Execute() and does not emit Apply as well;
        // a form that listens to both would otherwise apply the font twice.
        QVERIFY(applied.fonts.empty());
    }

    void sizeShownForAHeight_data() {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("shown");
        // The points are the height without its sign times 72, divided by the ppi and rounded to
        // the nearest whole number: 13 * 72 / 96 = 9.75 gives 10.
        QTest::newRow("96: -13 is 9.75 pt") << 96 << -13 << "10";
        QTest::newRow("96: -14 is 10.5 pt, rounded up") << 96 << -14 << "11";
        QTest::newRow("96: -16") << 96 << -16 << "12";
        QTest::newRow("96: -1 is at least 1 pt") << 96 << -1 << "1";
        QTest::newRow("120: -13 is 7.8 pt") << 120 << -13 << "8";
        QTest::newRow("120: -17 is 10.2 pt") << 120 << -17 << "10";
        QTest::newRow("120: -20") << 120 << -20 << "12";
        // DejaVu Sans is 1.164 em from ascent to descent: a 15 px cell holds 13 px characters.
        QTest::newRow("96: cell height 15") << 96 << 15 << "10";
        // The cell first becomes a character height, 15 / 1.164 = 12.9 or 13 pixels, and then
        // points: 13 * 72 / 120 = 7.8 gives 8. Without that first step the result would be 9.
        QTest::newRow("120: cell height 15") << 120 << 15 << "8";
    }

    void sizeShownForAHeight() {
        QFETCH(int, ppi);
        QFETCH(int, height);
        QFETCH(QString, shown);
        component_->Font = makeFont("DejaVu Sans", height, {}, vcl::clWindowText, ppi);
        execute(*component_,
                [&](const OpenDialog& open) { QCOMPARE(open.edit("SizeEdit")->text(), shown); });
    }

    void heightForATypedSize_data() {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("height");
        // The way back from points to pixels: size times ppi divided by 72, rounded and made
        // negative, as it is a character height. 12 * 96 / 72 = 16 gives -16.
        QTest::newRow("96: 12 pt") << 96 << "12" << -16;
        QTest::newRow("96: 9 pt") << 96 << "9" << -12;
        QTest::newRow("96: 1 pt") << 96 << "1" << -1;
        QTest::newRow("96: 200 pt") << 96 << "200" << -267;
        QTest::newRow("120: 10 pt is 16.7 px") << 120 << "10" << -17;
        QTest::newRow("120: 11 pt is 18.3 px") << 120 << "11" << -18;
        QTest::newRow("120: 1 pt") << 120 << "1" << -2;
        // 200 * 120 / 72 = 333.3, so -333. Together with the 1 point row, where 1.67 becomes 2,
        // this shows rounding to the nearest pixel in both directions.
        QTest::newRow("120: 200 pt") << 120 << "200" << -333;
    }

    // No bounds set: 1 and 200 points are taken as typed, even where the list does not offer them.
    void heightForATypedSize() {
        QFETCH(int, ppi);
        QFETCH(QString, typed);
        QFETCH(int, height);
        component_->Font.SetPixelsPerInch(ppi);
        execute(*component_, [&](const OpenDialog& open) {
            open.typeSize(typed);
            QVERIFY(open.button(QDialogButtonBox::Ok)->isEnabled());
            open.press(QDialogButtonBox::Apply);
            open.press(QDialogButtonBox::Cancel);
        });
        QCOMPARE(component_->Font.Height(), height);
        // The face list highlights Liberation Sans for Arial, yet a change of size alone must not
        // write that name into the font.
        QCOMPARE(component_->Font.Name(), std::string("Arial"));
    }

    void untouchedFontComesBackUnchanged_data() {
        QTest::addColumn<TFont>("font");
        QTest::newRow("the form's font") << TFont();
        // A font rebuilt from the controls would come back altered: 14 pixels show as 11 points,
        // and 11 * 96 / 72 = 14.67 makes 15. The dialog may therefore replace just those parts of
        // the font that the user has changed.
        QTest::newRow("-14 at 96 ppi, which 11 pt would make -15") << makeFont("Arial", -14);
        QTest::newRow("-13 at 120 ppi") << makeFont("Liberation Sans", -13, {}, 0x123456, 120);
        // A positive height has to stay positive; converted through points it would return as a
        // negative character height.
        QTest::newRow("cell height 15") << makeFont("DejaVu Sans", 15);
        QTest::newRow("height 0") << makeFont("DejaVu Sans", 0);
        QTest::newRow("every style, button face colour")
            << makeFont("DejaVu Serif", -20,
                        {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline,
                         TFontStyle::fsStrikeOut},
                        vcl::clBtnFace);
        TFont unknown = makeFont("No Such Face", -13);
        // The face is not installed, so its pitch cannot be looked up and must be carried over
        // from the font.
        unknown.SetPitch(vcl::TFontPitch::fpFixed);
        QTest::newRow("face not installed, fixed pitch") << unknown;
        // 1500 pixels at 96 ppi are 1125 points. Whatever the size box makes of that, the height
        // has to survive while nobody edits it.
        QTest::newRow("size beyond the size box") << makeFont("DejaVu Sans", -1500);
    }

    void untouchedFontComesBackUnchanged() {
        QFETCH(TFont, font);
        component_->Font = font;
        AppliedFonts applied(*component_);
        const bool ok = execute(*component_, [](const OpenDialog& open) {
            // Apply and OK in one run, to cover both ways a font leaves the dialog. Apply is
            // expected to report the font even though nothing has changed.
            open.press(QDialogButtonBox::Apply);
            open.press(QDialogButtonBox::Ok);
        });
        QVERIFY(ok);
        QCOMPARE(applied.fonts, std::vector<TFont>({font}));
        QCOMPARE(component_->Font, font);
    }

    void aNewFaceBringsItsPitch_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<vcl::TFontPitch>("pitch");
        QTest::newRow("fixed") << "DejaVu Sans Mono" << vcl::TFontPitch::fpFixed;
        QTest::newRow("proportional") << "DejaVu Sans" << vcl::TFontPitch::fpVariable;
    }

    void aNewFaceBringsItsPitch() {
        QFETCH(QString, face);
        QFETCH(vcl::TFontPitch, pitch);
        execute(*component_, [&](const OpenDialog& open) {
            open.click("FaceList", face);
            QCOMPARE(open.edit("FaceEdit")->text(), face);
            open.press(QDialogButtonBox::Ok);
        });
        QCOMPARE(QString::fromStdString(component_->Font.Name()), face);
        QCOMPARE(component_->Font.Pitch(), pitch);
        // A new face leaves the height alone: it is still the default font's 13 pixels and has not
        // been converted through the 10 points on display.
        QCOMPARE(component_->Font.Height(), -13);
    }

    void sizeBounds_data() {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("firstListed");
        QTest::addColumn<QString>("lastListed");
        // The listed sizes run from 6 to 72 and are cut down to the bounds, but the list does not
        // limit what may be typed: 1 and 200 are accepted when there are no bounds.
        QTest::newRow("unbounded, 1 pt") << 0 << 0 << "1" << true << "6"
                                         << "72";
        QTest::newRow("unbounded, 200 pt") << 0 << 0 << "200" << true << "6"
                                           << "72";
        QTest::newRow("unbounded, 0 pt") << 0 << 0 << "0" << false << "6"
                                         << "72";
        QTest::newRow("unbounded, empty") << 0 << 0 << "" << false << "6"
                                          << "72";
        QTest::newRow("8 to 12, 7 pt") << 8 << 12 << "7" << false << "8"
                                       << "12";
        // The bounds themselves are allowed: 12 passes here and 13 fails in the next row.
        QTest::newRow("8 to 12, 12 pt") << 8 << 12 << "12" << true << "8"
                                        << "12";
        QTest::newRow("8 to 12, 13 pt") << 8 << 12 << "13" << false << "8"
                                        << "12";
        // A lower bound alone: the maximum of 0 sets no limit, so 100 is accepted although the
        // list ends at 72.
        QTest::newRow("at least 20, 100 pt") << 20 << 0 << "100" << true << "20"
                                             << "72";
    }

    // A size outside the bounds, or none, leaves OK and Apply disabled; Enter then does nothing.
    void sizeBounds() {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(bool, accepted);
        QFETCH(QString, typed);
        QFETCH(QString, firstListed);
        QFETCH(QString, lastListed);
        component_->MinFontSize = minimum;
        component_->MaxFontSize = maximum;
        execute(*component_, [&](const OpenDialog& open) {
            open.typeSize(typed);
            QCOMPARE(open.button(QDialogButtonBox::Ok)->isEnabled(), accepted);
            QCOMPARE(open.button(QDialogButtonBox::Apply)->isEnabled(), accepted);
            QListWidget* sizes = open.list("SizeList");
            QCOMPARE(sizes->item(0)->text(), firstListed);
            QCOMPARE(sizes->item(sizes->count() - 1)->text(), lastListed);
            // Enter acts through the OK button, so it closes the dialog exactly when the size is
            // accepted. In the other rows the dialog stays open and execute() cancels it
            // afterwards.
            open.key(Qt::Key_Return);
            QCOMPARE(open.dialog->isVisible(), !accepted);
        });
        // A refused size leaves the default font, whose 13 pixels count as 10 points. An accepted
        // one survives the way through pixels: 100 points become 133 pixels, and 133 * 72 / 96 =
        // 99.75 is 100 again.
        QCOMPARE(component_->Font.Size(), accepted ? typed.toInt() : 10);
    }

    void optionsDecideEffectsAndApply_data() {
        QTest::addColumn<bool>("effects");
        QTest::addColumn<bool>("apply");
        QTest::newRow("both") << true << true;
        QTest::newRow("effects only") << true << false;
        QTest::newRow("Apply only") << false << true;
        QTest::newRow("neither") << false << false;
    }

    void optionsDecideEffectsAndApply() {
        QFETCH(bool, effects);
        QFETCH(bool, apply);
        // Emptied first, because the component starts with both options set and a row must end up
        // with just the ones it names.
        component_->Options = {};
        component_->Options.setFlag(vcl::TFontDialogOption::fdEffects, effects);
        component_->Options.setFlag(vcl::TFontDialogOption::fdApplyButton, apply);
        execute(*component_, [&](const OpenDialog& open) {
            QCOMPARE(open.box("UnderlineBox")->isVisible(), effects);
            QCOMPARE(open.box("StrikeOutBox")->isVisible(), effects);
            QCOMPARE(open.colors()->isVisible(), effects);
            // Without its option the Apply button is not created at all, so its absence shows as a
            // null pointer. The effects controls do exist without theirs, but are hidden.
            QCOMPARE(open.button(QDialogButtonBox::Apply) != nullptr, apply);
            QVERIFY(open.sample()->isVisible());
        });
    }

    void applyAndOkByKeyboard() {
        AppliedFonts applied(*component_);
        const bool ok = execute(*component_, [&](const OpenDialog& open) {
            QPushButton* apply = open.button(QDialogButtonBox::Apply);
            QCOMPARE(apply->text(), QStringLiteral("&Apply"));
            QVERIFY(open.button(QDialogButtonBox::Ok)->isDefault());
            QCOMPARE(QApplication::focusWidget(), open.list("FaceList"));
            // Moves the choice to another face, so that the Apply that follows has a changed font
            // to report.
            open.key(Qt::Key_Down);
            // A mnemonic presses its button visibly, and clicks a moment later.
            open.key(Qt::Key_A, Qt::AltModifier);
            // Waits for the delayed click of the mnemonic while events keep running; a plain
            // comparison at this point would come too early.
            QTRY_COMPARE(applied.fonts.size(), std::size_t(1));
            // Goes to Apply with Tab as a keyboard user would. The limit of 20 turns an
            // unreachable button into a failed comparison below instead of an endless loop.
            for (int tabs = 0; tabs < 20 && QApplication::focusWidget() != apply; ++tabs) {
                open.key(Qt::Key_Tab);
            }
            QCOMPARE(QApplication::focusWidget(), apply);
            open.key(Qt::Key_Space);
            QCOMPARE(applied.fonts.size(), std::size_t(2));
            // The focus has to leave Apply first, since Enter presses a dialog button that has the
            // focus. From a list it reaches the default button, OK.
            open.list("StyleList")->setFocus();
            open.key(Qt::Key_Down);
            // This is the Enter key of the number pad, a different key code from the Return used
            // in the other tests; both have to accept the dialog.
            open.key(Qt::Key_Enter);
        });
        QVERIFY(ok);
        QCOMPARE(applied.whileOpen, std::vector<bool>({true, true}));
        QVERIFY(applied.fonts[0].Name() != "Arial");
        // The last step changed only the style, from Regular to the Italic below it, so the face
        // chosen for the first Apply has to be in the final font too.
        QCOMPARE(component_->Font.Name(), applied.fonts[0].Name());
        QCOMPARE(component_->Font.Style(), TFontStyles({TFontStyle::fsItalic}));
    }

    void aListKeepsItsChoice_data() {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("gesture");
        for (const char* name : {"FaceList", "StyleList", "SizeList"}) {
            QTest::addRow("%s, Ctrl+click", name) << name << "click";
            QTest::addRow("%s, Ctrl+Space", name) << name << "space";
        }
    }

    // Ctrl with a click on the highlighted item, or Ctrl+Space, leaves it highlighted: a choice
    // of a face, a style or a size is never taken back to none.
    void aListKeepsItsChoice() {
        QFETCH(QString, listName);
        QFETCH(QString, gesture);
        execute(*component_, [&](const OpenDialog& open) {
            QListWidget* list = open.list(qPrintable(listName));
            // Every list must open with a selected current item, or the gesture would have nothing
            // to take away.
            QListWidgetItem* chosen = list->currentItem();
            QVERIFY(chosen && chosen->isSelected());
            list->setFocus(Qt::TabFocusReason);
            if (gesture == "click") {
                // In Qt's single selection mode a Ctrl+click on the selected item deselects it, so
                // a list has to be set up against that to pass.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list->visualItemRect(chosen).center());
            } else {
                open.key(Qt::Key_Space, Qt::ControlModifier);
            }
            // The selection is compared and not the current item, because an item that has been
            // deselected can remain the current one.
            QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{chosen});
        });
    }

    void tabShowsWhichListHasTheFocus_data() { addLookRows(); }

    // Tab goes once round the dialog from OK back to OK. Each list it reaches frames its current
    // item in a colour that stands out from the item's unfocused look along a quarter of the
    // frame or more; round the current items of the lists without the focus nothing stands out.
    void tabShowsWhichListHasTheFocus() {
        QFETCH(QString, style);
        QFETCH(QPalette, palette);
        // The look has to be in force before the dialog opens, so that its lists are drawn in that
        // style and palette from the start, including the pictures used as reference.
        const ScopedLook look(style, palette);
        execute(*component_, [&](const OpenDialog& open) {
            const QList<QListWidget*> lists = {open.list("FaceList"), open.list("StyleList"),
                                               open.list("SizeList")};
            QPushButton* ok = open.button(QDialogButtonBox::Ok);
            // With the focus on OK none of the three lists has it, which is the state the
            // reference pictures have to show.
            ok->setFocus(Qt::TabFocusReason);
            QList<QImage> unfocused;
            for (QListWidget* list : lists) {
                unfocused << drawn(*list);
                // Text that reached into the outline would blur the measurement, as its pixels
                // could pass for parts of a frame or hide them. The reference must therefore be
                // free of ink there.
                const int ink = inkOnOutline(unfocused.last(), currentItemRect(*list));
                QVERIFY2(ink == 0, qPrintable(QStringLiteral("%1: %2 pixels of text where the "
                                                             "focus frame goes")
                                                  .arg(list->objectName())
                                                  .arg(ink)));
            }
            QList<QListWidget*> reached;
            // The limit ends the loop if Tab never returns to OK; the comparison of the lists
            // reached still follows.
            for (int tabs = 0; tabs < 30; ++tabs) {
                open.key(Qt::Key_Tab);
                if (QApplication::focusWidget() == ok) {
                    break;
                }
                // All three lists are measured after every Tab, also while the focus is on some
                // other control, so that a frame left behind on a list is found.
                for (int i = 0; i < lists.size(); ++i) {
                    QListWidget* list = lists[i];
                    QVERIFY2(list->currentItem(), qPrintable(list->objectName()));
                    const QRect item = currentItemRect(*list);
                    // Each corner belongs to two sides and is counted once: an item of 100 by 20
                    // pixels has an outline of 236, of which at least 59 have to stand out.
                    const int outline = 2 * (item.width() + item.height()) - 4;
                    // unfocused was filled in the order of lists, so index i gives the picture of
                    // the same list without the focus.
                    const int standingOut = outlineStandingOut(drawn(*list), unfocused[i], item);
                    const bool focused = list == QApplication::focusWidget();
                    const QString seen = QStringLiteral(
                                             "%1 %2 the focus: %3 of the %4 pixels round "
                                             "its current item stand out")
                                             .arg(list->objectName(), focused ? "with" : "without")
                                             .arg(standingOut)
                                             .arg(outline);
                    // Multiplying by 4 instead of dividing the outline keeps the quarter exact in
                    // whole numbers. For a list without the focus even a single pixel is too many.
                    QVERIFY2(focused ? standingOut * 4 >= outline : standingOut == 0,
                             qPrintable(seen));
                    if (focused) {
                        reached << list;
                    }
                }
            }
            // Demands that Tab reached each list once, in the order face, style, size.
            QCOMPARE(reached, lists);
        });
    }

    // Under a style that gives standard dialog buttons icons, as desktop themes do, OK, Cancel
    // and Apply still show their captions alone.
    void theButtonsCarryNoIcons() {
        // The button box asks the style about icons when it makes its standard buttons, so the
        // style has to be in place before Execute() builds the dialog.
        const ScopedLook look(new ButtonIconStyle);
        execute(*component_, [&](const OpenDialog& open) {
            for (const auto which :
                 {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Apply}) {
                QVERIFY2(open.button(which)->icon().isNull(),
                         qPrintable(open.button(which)->text()));
            }
        });
    }

    void aHandlerAppliesFontsOneAfterAnotherThenAnswersOk() {
        AppliedFonts applied(*component_);
        const TFont first = makeFont("DejaVu Sans", -16);
        const TFont second = makeFont("DejaVu Serif", -20, {TFontStyle::fsBold}, kRed);
        const TFont last = makeFont("Liberation Mono", -12);
        std::vector<TFont> seen;
        // With a handler set, Execute() calls it in place of opening a dialog and returns its
        // answer. There is no event loop to drive, so these tests call Execute() directly and not
        // through execute().
        const FontDialogAnswer answer([&](vcl::FontDialogSession& session) {
            seen.push_back(session.Font());
            session.Apply(first);
            session.Apply(second);
            // The session's Font follows each Apply, so after two of them it is the second font
            // and not the one the dialog opened on.
            seen.push_back(session.Font());
            return session.Ok(last);
        });
        QVERIFY(component_->Execute());
        QCOMPARE(seen, std::vector<TFont>({TFont(), second}));
        // The font given to Ok() is missing here on purpose: it ends up in the component without
        // an Apply signal, as with the OK button of the real dialog.
        QCOMPARE(applied.fonts, std::vector<TFont>({first, second}));
        QCOMPARE(component_->Font, last);
    }

    void aHandlerCancelsAfterApply() {
        AppliedFonts applied(*component_);
        const TFont chosen = makeFont("DejaVu Sans", -16, {TFontStyle::fsUnderline});
        const FontDialogAnswer answer([&](vcl::FontDialogSession& session) {
            session.Apply(chosen);
            return session.Cancel();
        });
        QVERIFY(!component_->Execute());
        QCOMPARE(applied.fonts, std::vector<TFont>({chosen}));
        // Cancel withdraws nothing that was applied before it, here as in the real dialog.
        QCOMPARE(component_->Font, chosen);
    }

    void aHandlerAnsweringOkWithoutAFontKeepsFont() {
        component_->Font = makeFont("DejaVu Sans", -16);
        // Returns true without calling session.Ok(), which amounts to pressing OK with nothing
        // changed: the call succeeds and the font set above stays.
        const FontDialogAnswer answer([](vcl::FontDialogSession&) { return true; });
        QVERIFY(component_->Execute());
        QCOMPARE(component_->Font, makeFont("DejaVu Sans", -16));
    }

    void aHandlerCannotApplyWithoutAnApplyButton() {
        // Assigning the single option drops fdApplyButton, which the component has by default.
        component_->Options = vcl::TFontDialogOption::fdEffects;
        AppliedFonts applied(*component_);
        const FontDialogAnswer answer([](vcl::FontDialogSession& session) {
            session.Apply(makeFont("DejaVu Sans", -16));
            return session.Cancel();
        });
        // The exception leaves the handler and Execute() and arrives at the caller. It has to be
        // raised before the font is stored or the signal emitted, as the next two lines check.
        QVERIFY_THROWS_EXCEPTION(vcl::Exception, component_->Execute());
        QVERIFY(applied.fonts.empty());
        QCOMPARE(component_->Font, TFont());
    }

    void theRealDialogIsBackOnceTheAnswerIsGone() {
        {
            // The answer lasts until the closing brace, and the handler goes with it. The call
            // inside shows that the answer was in force to begin with.
            const FontDialogAnswer answer(
                [](vcl::FontDialogSession& session) { return session.Cancel(); });
            QVERIFY(!component_->Execute());
        }
        // The result alone would not prove that a real dialog came up, because a handler can
        // return true as well. execute() sets this flag when it finds an open modal dialog.
        bool opened = false;
        const bool ok = execute(
            *component_, [](const OpenDialog& open) { open.press(QDialogButtonBox::Ok); }, &opened);
        QVERIFY(opened);
        QVERIFY(ok);
    }
};

TARVIK_FORM_TEST_MAIN(FontDialogTest)
#include "tst_fontdialog.moc"
