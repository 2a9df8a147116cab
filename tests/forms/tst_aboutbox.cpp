// The About box: its form, its texts, its modal showings and its two links, offscreen.
#include "BuildSettings.h"
#include "FormTestSupport.h"
#include "Tarvik02.h"
#include "vcl/Shell.h"
#include "vcl/TImage.h"
#include "vcl/TLabel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFrame>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace {

// init() makes this the application title before each test, and the tests expect it back in the
// ProgTitle label, in the first line read to a screen reader and as the caption of message boxes.
const QString kTitle = QStringLiteral("Display DOS Environment variables");
// The mail link as the desktop gets it: the scheme, one blank, the address and the subject,
// none of it encoded.
const QString kMailLink = QStringLiteral("mailto: ") + QString::fromUtf8(kContactEmail) +
                          QStringLiteral("?subject=About Tarvik v1.1");
// Built with the program's own WebLink, so the click tests check only that this result reaches the
// desktop. theWebLinkIsAWellFormedUri compares WebLink itself with literal links.
const QString kWebLink = WebLink(QString::fromUtf8(kWebPage));

// An icon whose pixels alternate, so that any smoothing of it shows.
QImage checkerboard() {
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Pixel (0,0) has the even sum 0 and is white, while (1,0) and (0,1) are black.
            // Neighbours in a row or column always differ, so blending two of them gives a grey
            // that occurs nowhere in the source.
            image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return image;
}

// Records what would have been handed to the desktop, answering every call with opened.
class ShellRecorder {
public:
    // The handler keeps a pointer to this object, so the recorder has to live as long as the
    // handler is installed. Passing false makes each opening count as failed, which leads the box
    // into its error messages.
    explicit ShellRecorder(bool opened = true) {
        vcl::SetShellHandler([this, opened](const QString& document) {
            documents << document;
            return opened;
        });
    }
    // The empty handler replaces the lambda, so no later call can reach a recorder that is gone.
    ~ShellRecorder() { vcl::SetShellHandler({}); }
    // A copy's destructor would clear the handler while the first recorder was still in use, and
    // the lambda would go on filling only the first one's list.
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    // Kept in call order with repeats, so a link opened twice shows as two entries.
    QStringList documents;
};

// A style under which dialog buttons carry icons.
class ButtonIconStyle : public QProxyStyle {
public:
    // Changes this one hint and leaves every other to the proxied style, so that the buttons
    // otherwise look and behave as usual.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Finds a descendant at any depth by object name and type: part<QWidget> accepts any widget, while
// part<QPushButton> also requires a button. A missing part aborts the whole run through qFatal,
// because QVERIFY returns without a value and so cannot be used in a function that returns a
// pointer. Callers therefore need no null check.
template <class T>
T* part(const TAboutBox& box, const char* name) {
    T* found = box.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        qFatal("the About box has no %s", name);
    }
    return found;
}

// Shows box modally, runs whileShown once it is up, and returns what ShowModal returned. A
// showing that whileShown leaves open is ended with -1, so that a fault cannot hang the test.
int showModal(TAboutBox& box, const std::function<void()>& whileShown) {
    // ShowModal blocks, so the work has to be queued beforehand; the zero timer fires once the
    // modal event loop runs.
    QTimer::singleShot(0, &box, [&box, whileShown] {
        // A failure here returns from the lambda only. whileShown is then skipped, and the timer
        // below ends the showing.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        whileShown();
    });
    // The three seconds count from this call, not from the moment the window becomes active. A box
    // that has already been closed is not visible, so its result stays as it is; a box that has
    // been destroyed takes the timer with it, being its context.
    QTimer::singleShot(3000, &box, [&box] {
        if (box.isVisible()) {
            box.done(-1);
        }
    });
    return box.ShowModal();
}

// Sends the key to the control that has the focus, as the window system would, so that a key the
// control ignores travels up to the dialog. Without a focused control the dialog gets it directly.
void pressKey(TAboutBox& box, Qt::Key key) {
    QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
    QTest::keyClick(target, key);
}

// The accessible names of every static text and link under node, in the order of the tree.
QStringList readLines(QAccessibleInterface* node) {
    QStringList lines;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child->role() == QAccessible::StaticText || child->role() == QAccessible::Link) {
            lines << child->text(QAccessible::Name);
        }
        // Runs for every child, listed or not, because the labels sit inside Panel and not
        // directly under the dialog.
        lines << readLines(child);
    }
    return lines;
}

}  // namespace

// QtTest runs each private slot as a test and takes the rows for it from the slot of the same name
// ending in _data. Tests that need a box build their own on the stack, so position, focus and
// result never carry over. What the tests share is the application: its icon and title are set
// again by init(), and handlers and style are put back by the test that changes them.
class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Called before every test and every data row, so before any box is constructed. The box finds
    // this icon and title whether it reads them while being built or later.
    void init() {
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(checkerboard())));
        vcl::SetApplicationTitle(kTitle);
    }

    void isAFixedDialogCaptionedAbout() {
        TAboutBox box;
        // Constructing the box is enough to set the AboutBox pointer; it must not show the box as
        // well.
        QCOMPARE(AboutBox, &box);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QCOMPARE(box.size(), QSize(298, 257));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(box.minimumSize(), box.size());
        QCOMPARE(box.maximumSize(), box.size());
        QVERIFY(!box.isSizeGripEnabled());
        const Qt::WindowFlags flags = box.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(box.font().family(), QStringLiteral("MS Sans Serif"));
        // pixelSize() is -1 for a font sized in points, so this also checks that the size was
        // given in pixels and does not vary with the screen's resolution.
        QCOMPARE(box.font().pixelSize(), 11);
    }

    void partsSitWhereTheFormPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("bounds");
        // Bounds are relative to the parent named in the same row. ProgIcon at (124, 88) in a
        // panel at (8, 8) is thus at (132, 96) in the dialog, and is centred in the panel: (281 -
        // 32) / 2 gives 124.
        QTest::newRow("Panel") << "Panel"
                               << "AboutBox" << QRect(8, 8, 281, 193);
        QTest::newRow("ProgIcon") << "ProgIcon"
                                  << "Panel" << QRect(124, 88, 32, 32);
        QTest::newRow("ProgTitle") << "ProgTitle"
                                   << "Panel" << QRect(10, 15, 260, 22);
        QTest::newRow("ProgIdn") << "ProgIdn"
                                 << "Panel" << QRect(10, 39, 260, 22);
        QTest::newRow("ProgTarget") << "ProgTarget"
                                    << "Panel" << QRect(10, 63, 260, 13);
        QTest::newRow("Copyright") << "Copyright"
                                   << "Panel" << QRect(10, 133, 260, 14);
        QTest::newRow("Email") << "Email"
                               << "Panel" << QRect(10, 150, 260, 14);
        QTest::newRow("URL") << "URL"
                             << "Panel" << QRect(10, 168, 260, 14);
        QTest::newRow("OKButton") << "OKButton"
                                  << "AboutBox" << QRect(111, 212, 75, 25);
    }

    void partsSitWhereTheFormPutsThem() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, bounds);
        TAboutBox box;
        const QWidget* widget = part<QWidget>(box, name.toLatin1().constData());
        // Checked before the geometry, since the same rectangle under another parent would be
        // another place on the screen.
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), bounds);
    }

    void labelsShowTheirLinesInTheirFonts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("link");
        QTest::newRow("ProgTitle") << "ProgTitle" << kTitle << 13 << true << false;
        QTest::newRow("ProgIdn") << "ProgIdn"
                                 << "Tarvik v1.1 - Feb 06 2000" << 13 << false << false;
        QTest::newRow("ProgTarget") << "ProgTarget"
                                    << "Windows 95/NT" << 11 << false << false;
        QTest::newRow("Copyright")
            << "Copyright" << QString::fromUtf8(kCopyrightNotice) << 11 << false << false;
        QTest::newRow("Email") << "Email" << QString::fromUtf8(kContactEmail) << 11 << false
                               << true;
        QTest::newRow("URL") << "URL" << QString::fromUtf8(kWebPage) << 11 << false << true;
    }

    void labelsShowTheirLinesInTheirFonts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, link);
        TAboutBox box;
        const auto* label = part<vcl::TLabel>(box, name.toLatin1().constData());
        QCOMPARE(label->text(), text);
        // Qt's default format guesses whether a text is rich text. Plain text keeps any
        // markup-like characters in the notice or the addresses visible as they are.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QVERIFY(!label->wordWrap());
        QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(label->font().bold(), bold);
        // The link column decides the underline, the colour and the cursor together, so a label
        // with only some of the three fails.
        QCOMPARE(label->font().underline(), link);
        const QColor textColour = label->palette().color(QPalette::Active, QPalette::WindowText);
        if (link) {
            QCOMPARE(textColour, QColor(0, 0, 128));
        } else {
            // Ordinary lines follow the dialog's palette, so they stay readable under a theme of
            // other colours; only links have a fixed colour.
            QCOMPARE(textColour, box.palette().color(QPalette::Active, QPalette::WindowText));
        }
        QCOMPARE(label->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    // The raised inner bevel inside the lowered outer one.
    void panelHasItsTwoBevels() {
        TAboutBox box;
        auto* panel = part<QFrame>(box, "Panel");
        QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
        // grab() renders the panel without the box being shown. The outermost pixel on each side
        // belongs to the outer bevel and the next one inwards to the inner bevel, with dark and
        // light swapped. The corners where a dark line meets a light one, such as (0, bottom), are
        // left unchecked; (0, 0) and (1, 1) can be checked because both lines meeting there have
        // the same colour.
        const QImage image = panel->grab().toImage();
        const QRgb shadow = panel->palette().color(QPalette::Dark).rgb();
        const QRgb highlight = panel->palette().color(QPalette::Light).rgb();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        QCOMPARE(image.pixel(0, 0), shadow);
        QCOMPARE(image.pixel(0, bottom - 1), shadow);
        QCOMPARE(image.pixel(right, 10), highlight);
        QCOMPARE(image.pixel(10, bottom), highlight);
        QCOMPARE(image.pixel(1, 1), highlight);
        QCOMPARE(image.pixel(10, 1), highlight);
        QCOMPARE(image.pixel(right - 1, 10), shadow);
        QCOMPARE(image.pixel(10, bottom - 1), shadow);
    }

    void okIsTheOnlyButtonAndTheDefault() {
        TAboutBox box;
        // The search is recursive, so a button placed inside the panel would be counted too.
        const QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.front()->objectName(), QStringLiteral("OKButton"));
        QCOMPARE(buttons.front()->text(), QStringLiteral("OK"));
        QVERIFY(buttons.front()->isDefault());
        // Read during the showing, when focus has been settled, and compared afterwards. It stays
        // null if the box never became active, and the comparison then fails.
        QWidget* focused = nullptr;
        showModal(box, [&] {
            focused = box.focusWidget();
            box.accept();
        });
        QCOMPARE(focused, buttons.front());
    }

    void showingsEndWithTheirResults_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "OK" << 1;
        QTest::newRow("Enter") << "Enter" << 1;
        QTest::newRow("keypad Enter") << "keypad Enter" << 1;
        // QDialog's own result for a rejected dialog is 0, so the box has to supply the 2 itself.
        // Neither expected result can be confused with the -1 that showModal gives on a timeout.
        QTest::newRow("close box") << "close box" << 2;
    }

    // Esc comes first each time and must leave the showing running.
    void showingsEndWithTheirResults() {
        QFETCH(QString, ending);
        QFETCH(int, result);
        TAboutBox box;
        bool openAfterEsc = false;
        const int shown = showModal(box, [&] {
            pressKey(box, Qt::Key_Escape);
            // Stored for a check after the showing: a failed QVERIFY in here would leave only the
            // lambda, and the box would stay open until the timeout.
            openAfterEsc = box.isVisible();
            if (ending == "OK") {
                QTest::mouseClick(part<QPushButton>(box, "OKButton"), Qt::LeftButton);
            } else if (ending == "Enter") {
                pressKey(box, Qt::Key_Return);
            } else if (ending == "keypad Enter") {
                // Qt reports the keypad's key as Key_Enter and the main one as Key_Return, so each
                // needs its own row.
                pressKey(box, Qt::Key_Enter);
            } else {
                // Takes the same path through the close event as the title bar's close button.
                box.close();
            }
        });
        QVERIFY(openAfterEsc);
        QCOMPARE(shown, result);
        QVERIFY(!box.isVisible());
    }

    // The frame, title bar included, is what is centred.
    void firstShowingIsCentredLaterOnesComeUpWhereLeft() {
        TAboutBox box;
        // The whole screen, not the available area, so space reserved for panels or a task bar
        // does not shift the expected centre.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        showModal(box, [&] {
            const QSize frame = box.frameGeometry().size();
            // Makes sure that the platform gives the window a title bar. With no frame, centring
            // the frame and centring the client area would be the same and the next check could
            // not tell them apart.
            QVERIFY(frame.height() > box.height());
            // Retried because the position may settle only after further events. For instance, a
            // frame 300 wide on a screen 800 wide belongs at x = 250.
            QTRY_COMPARE(box.frameGeometry().topLeft(),
                         QPoint((screen.width() - frame.width()) / 2,
                                (screen.height() - frame.height()) / 2));
            // move() and pos() both refer to the corner of the frame, so the second showing can be
            // compared with (10, 20) directly.
            box.move(10, 20);
            box.accept();
        });
        QPoint second;
        showModal(box, [&] {
            second = box.pos();
            box.accept();
        });
        QCOMPARE(second, QPoint(10, 20));
    }

    void linksHandTheirAddressesToTheDesktop_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("Email click") << "Email"
                                     << "click" << QStringList{kMailLink};
        QTest::newRow("URL click") << "URL"
                                   << "click" << QStringList{kWebLink};
        QTest::newRow("Email double-click opens once") << "Email"
                                                       << "double-click" << QStringList{kMailLink};
        QTest::newRow("Email right click") << "Email"
                                           << "right click" << QStringList{};
        QTest::newRow("Email released outside") << "Email"
                                                << "release outside" << QStringList{};
        // An empty list means that nothing may be handed over: the plain lines and the icon must
        // ignore a click.
        for (const char* line : {"ProgTitle", "ProgIdn", "ProgTarget", "Copyright", "ProgIcon"}) {
            QTest::newRow(line) << line << "click" << QStringList{};
        }
    }

    void linksHandTheirAddressesToTheDesktop() {
        QFETCH(QString, name);
        QFETCH(QString, gesture);
        QFETCH(QStringList, handed);
        // Both recorders are declared before the box and so destroyed after it, which keeps their
        // handlers in place for the box's whole life.
        ShellRecorder shell;
        MessageRecorder messages;
        TAboutBox box;
        box.show();
        QWidget* target = part<QWidget>(box, name.toLatin1().constData());
        const QPoint inside = target->rect().center();
        if (gesture == "click") {
            QTest::mouseClick(target, Qt::LeftButton, {}, inside);
        } else if (gesture == "double-click") {
            // A widget gets the second press of a double-click as a double-click event.
            QTest::mouseClick(target, Qt::LeftButton, {}, inside);
            QTest::mouseDClick(target, Qt::LeftButton, {}, inside);
            // The widget has now had two releases, but the row expects the link only once.
            QTest::mouseRelease(target, Qt::LeftButton, {}, inside);
        } else if (gesture == "right click") {
            QTest::mouseClick(target, Qt::RightButton, {}, inside);
        } else {
            QTest::mousePress(target, Qt::LeftButton, {}, inside);
            // The widget's own coordinates start at 0, so y = -5 lies above it: the press began on
            // the link but ends off it, which must cancel the click.
            QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(inside.x(), -5));
        }
        // Lets queued events run first. The rows that expect nothing cannot poll for a result, so
        // they need a fixed wait in which a wrong opening would show up.
        QTest::qWait(20);
        QCOMPARE(shell.documents, handed);
        QVERIFY(messages.shown.empty());
        QVERIFY(box.isVisible());
    }

    // The address goes into the link as it stands, whatever it holds.
    void theMailLinkHoldsTheAddressAsItIs_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("link");
        QTest::newRow("the About box's own")
            << "tarvik@example.org"
            << "mailto: tarvik@example.org?subject=About Tarvik v1.1";
        // URL encoding would turn # into %23 and % into %25; the expected link keeps both, along
        // with the other delimiters.
        QTest::newRow("delimiters and percent")
            << "a/b#c=d;e,f%g@example.org"
            << "mailto: a/b#c=d;e,f%g@example.org?subject=About Tarvik v1.1";
        QTest::newRow("quotes and blanks") << "\"it's me\"@example.org"
                                           << "mailto: \"it's me\"@example.org?subject=About "
                                              "Tarvik v1.1";
        QTest::newRow("outside ASCII")
            << QString::fromUtf8("user@\u7D0D\u8C46.example.org")
            << QString::fromUtf8("mailto: user@\u7D0D\u8C46.example.org?subject=About Tarvik v1.1");
        QTest::newRow("empty") << ""
                               << "mailto: ?subject=About Tarvik v1.1";
    }

    void theMailLinkHoldsTheAddressAsItIs() {
        QFETCH(QString, address);
        QFETCH(QString, link);
        QCOMPARE(MailLink(address), link);
    }

    void theWebLinkIsAWellFormedUri_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("link");
        QTest::newRow("as it is") << "https://www.example.org/tarvik/"
                                  << "https://www.example.org/tarvik/";
        // A blank becomes %20 in the path and in the query alike, not a plus sign in the query.
        QTest::newRow("blanks") << "https://example.org/a b/?q=c d"
                                << "https://example.org/a%20b/?q=c%20d";
        QTest::newRow("outside ASCII")
            << QString::fromUtf8("https://b\u00FCcher.example/\u00FCber#\u00E4")
            << "https://xn--bcher-kva.example/%C3%BCber#%C3%A4";
        // No two hex digits follow this percent sign, so it cannot begin an escape and is itself
        // escaped as %25.
        QTest::newRow("a lone percent") << "https://example.org/100%"
                                        << "https://example.org/100%25";
        QTest::newRow("no URI at all") << "https://exa mple.org/"
                                       << "";
    }

    void theWebLinkIsAWellFormedUri() {
        QFETCH(QString, page);
        QFETCH(QString, link);
        QCOMPARE(WebLink(page), link);
    }

    void aLinkTheDesktopCannotOpenSaysSo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("Email") << "Email"
                               << "failed to create e-mail";
        QTest::newRow("URL") << "URL"
                             << "failed to launch web browser";
    }

    void aLinkTheDesktopCannotOpenSaysSo() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        ShellRecorder shell(false);
        MessageRecorder messages;
        TAboutBox box;
        box.show();
        QTest::mouseClick(part<QWidget>(box, name.toLatin1().constData()), Qt::LeftButton);
        // Waits for the message, as it may come after the click has returned. The cast gives both
        // sides the one type that QCOMPARE requires.
        QTRY_COMPARE(int(messages.shown.size()), 1);
        // Refers into the recorder's vector, so it holds only while no further message is
        // recorded.
        const vcl::MessageRequest& shown = messages.shown.front();
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.caption, kTitle);
        QCOMPARE(shown.type, vcl::TMsgDlgType::mtCustom);
        QVERIFY(shown.buttons == std::vector<vcl::TMsgDlgBtn>{vcl::TMsgDlgBtn::mbOK});
        QVERIFY(box.isVisible());
    }

    // The real message box behind the failure messages, under a style that gives standard
    // buttons icons, as desktop themes do.
    void thePlainMessageHasOneOkButtonAndNoIcon() {
        // Kept by name, not by pointer, because setStyle deletes the style it replaces. The
        // application likewise takes ownership of the new ButtonIconStyle.
        const QString savedStyle = QApplication::style()->name();
        QApplication::setStyle(new ButtonIconStyle);
        QString caption, text;
        // Starts with a value other than the expected one, so the check fails if the lambda never
        // gets to read the box.
        QMessageBox::Icon icon = QMessageBox::Critical;
        QStringList buttons;
        // Queued first because ShowMessage blocks until the box is answered. No MessageRecorder is
        // installed in this test, so the real box appears.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            const QList<QAbstractButton*> shown = box->buttons();
            for (QAbstractButton* button : shown) {
                // Folds the icon into the text, so that one comparison of the list covers the
                // number of buttons, their captions and the absence of icons.
                buttons << button->text() + (button->icon().isNull() ? "" : " with an icon");
            }
            // Has to come last: it ends the message box, whose properties are read above.
            shown.front()->click();
        });
        vcl::ShowMessage(QStringLiteral("failed to create e-mail"));
        // Restored before the comparisons, since a failing QCOMPARE returns at once and would
        // leave the icon style to the tests that follow.
        QApplication::setStyle(savedStyle);
        QCOMPARE(caption, kTitle);
        QCOMPARE(text, QStringLiteral("failed to create e-mail"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons, QStringList{"OK"});
    }

    void aScreenReaderReadsEveryLine() {
        TAboutBox box;
        box.show();
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&box);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("About"));
        // The whole list is compared, so a missing, repeated or misplaced line fails as well as a
        // wrong one.
        QCOMPARE(readLines(dialog),
                 QStringList({kTitle, "Tarvik v1.1 - Feb 06 2000", "Windows 95/NT",
                              QString::fromUtf8(kCopyrightNotice), QString::fromUtf8(kContactEmail),
                              QString::fromUtf8(kWebPage)}));
    }

    void onlyTheLinksOfferAPressAction_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("Email") << "Email" << QStringList{kMailLink};
        QTest::newRow("URL") << "URL" << QStringList{kWebLink};
        QTest::newRow("ProgTitle") << "ProgTitle" << QStringList{};
        QTest::newRow("Copyright") << "Copyright" << QStringList{};
    }

    void onlyTheLinksOfferAPressAction() {
        QFETCH(QString, name);
        QFETCH(QStringList, handed);
        ShellRecorder shell;
        TAboutBox box;
        box.show();
        QAccessibleInterface* line =
            QAccessible::queryAccessibleInterface(part<QWidget>(box, name.toLatin1().constData()));
        QAccessibleActionInterface* actions = line->actionInterface();
        // Plain lines have an action interface too; what sets a link apart is the press action
        // among its names.
        QVERIFY(actions);
        const bool link = !handed.isEmpty();
        QCOMPARE(line->role(), link ? QAccessible::Link : QAccessible::StaticText);
        QCOMPARE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()), link);
        // Also tried on lines that do not offer the action, where it must have no effect.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(20);
        QCOMPARE(shell.documents, handed);
    }

    void iconIsTheApplicationIconSharpAtDoubleScale_data() {
        QTest::addColumn<int>("ratio");
        QTest::newRow("96 dpi") << 1;
        QTest::newRow("device-pixel ratio 2") << 2;
        QTest::newRow("device-pixel ratio 3") << 3;
    }

    void iconIsTheApplicationIconSharpAtDoubleScale() {
        QFETCH(int, ratio);
        TAboutBox box;
        auto* icon = part<vcl::TImage>(box, "ProgIcon");
        // Has the size in device pixels, 96 by 96 at ratio 3; the ratio set next makes that 32 by
        // 32 in the logical units in which the widget draws.
        QImage drawn(32 * ratio, 32 * ratio, QImage::Format_ARGB32);
        drawn.setDevicePixelRatio(ratio);
        // Red does not occur in the checkerboard, so a pixel left undrawn fails as well as a
        // smoothed one.
        drawn.fill(Qt::red);
        icon->render(&drawn);
        const QImage source = checkerboard();
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                // Integer division maps each block of ratio by ratio device pixels to one source
                // pixel. At ratio 2, device pixel (5, 3) maps to (2, 1), whose odd sum makes it
                // black.
                if (drawn.pixel(x, y) != source.pixel(x / ratio, y / ratio)) {
                    QFAIL(
                        qPrintable(QStringLiteral("device pixel %1,%2 is smoothed").arg(x).arg(y)));
                }
            }
        }
    }
};

// Supplies main(). The moc output has to be included after it because a class with Q_OBJECT is
// defined in this source file and not in a header.
TARVIK_FORM_TEST_MAIN(AboutBoxTest)
#include "tst_aboutbox.moc"
