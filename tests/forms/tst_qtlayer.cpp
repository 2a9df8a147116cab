// The Qt tier of the platform layer on its own: visible text, colours and fonts, message boxes
// and the string grid's contracts.
#include "FormTestSupport.h"
#include "vcl/Exception.h"
#include "vcl/Graphics.h"
#include "vcl/TStringGrid.h"
#include "vcl/VisibleText.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <optional>
#include <string>
#include <string_view>

namespace {

// The UTF-16 text as it is; QString's own conversions take a leading U+FEFF or U+FFFE for a
// byte-order mark.
QString text(std::u16string_view utf16) {
    // Copies the code units one for one, so a surrogate pair such as the one for U+1FFFE arrives
    // as the same two units.
    return QStringView(utf16).toString();
}

// Answers the next message box by clicking the button with this text, and keeps what it saw.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// Call this before the blocking call that shows the box: the zero timer fires in the event loop
// the box runs while it waits. The button text is copied into the callback, but seen is held by
// reference and must outlive it. If no message box is up by then, seen keeps its former value,
// which is why a test checks that it was set.
void answerNextBox(const QString& click, std::optional<SeenBox>& seen) {
    QTimer::singleShot(0, [click, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        // Everything is read before a button is clicked, because the click ends the box.
        SeenBox s{box->windowTitle(), box->text(), box->icon(), {}, {}};
        for (QAbstractButton* button : box->buttons()) {
            s.buttons << button->text();
        }
        s.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen = s;
        // An empty text stands for closing the window itself, so the caller gets the result of the
        // request's escape button.
        if (click.isEmpty()) {
            box->close();
            return;
        }
        // The text must match exactly. If no button has it, the box stays open and the call that
        // shows it does not return.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == click) {
                button->click();
            }
        }
    });
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once for each row, fetching the values by column name.
class QtLayerTest : public QObject {
    Q_OBJECT

private slots:
    // What a cell holds as text, and what a screen reader reads of it.
    void cellAndAccessibleText_data() {
        // The values streamed into a row must follow the order and the types of these columns: the
        // raw bytes, the text the cell holds, and the text read aloud.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("read");
        QTest::newRow("plain") << QByteArray("C:\\TEMP") << QStringLiteral("C:\\TEMP")
                               << QStringLiteral("C:\\TEMP");
        // The symbol's code is 0x2400 plus the control's: newline 0x0A gives U+240A and tab 0x09
        // gives U+2409. The cell itself keeps the real characters.
        QTest::newRow("newline and tab") << QByteArray("a\nb\tc") << QStringLiteral("a\nb\tc")
                                         << QString::fromUtf8("a\u240Ab\u2409c");
        // Delete is the exception to adding 0x2400: 0x7F reads as U+2421, not U+247F.
        QTest::newRow("carriage return, escape, delete")
            << QByteArray("\r\x1b\x7f") << QStringLiteral("\r\x1b\x7f")
            << QString::fromUtf8("\u240D\u241B\u2421");
        QTest::newRow("utf-8 letters stay")
            << QByteArray("K\xc3\xb6ln") << QString::fromUtf8("Köln") << QString::fromUtf8("Köln");
        // U+2028 has no control picture of its own, so it reads as the general substitute U+2426,
        // as the C1 control in the next row does.
        QTest::newRow("line separator")
            << QByteArray("a\xe2\x80\xa8z") << QString::fromUtf8("a\u2028z")
            << QString::fromUtf8("a\u2426z");
        QTest::newRow("C1 control") << QByteArray("a\xc2\x85z") << QString::fromUtf8("a\u0085z")
                                    << QString::fromUtf8("a\u2426z");
        // A control picture in the text itself stays what it is.
        QTest::newRow("literal symbol for tab")
            << QByteArray("a\xe2\x90\x89z") << QString::fromUtf8("a\u2409z")
            << QString::fromUtf8("a\u2409z");
        // 0xFF occurs nowhere in valid UTF-8. It decodes to U+FFFD already in the cell, and the
        // reading leaves that character as it is.
        QTest::newRow("invalid byte") << QByteArray("a\xffz") << QString::fromUtf8("a\uFFFDz")
                                      << QString::fromUtf8("a\uFFFDz");
        // Format characters and noncharacters read as what their marks say.
        QTest::newRow("right-to-left override")
            << QByteArray("\xe2\x80\xaeoverride") << QString::fromUtf8("\u202Eoverride")
            << QStringLiteral("[RLO]override");
        // Eleven controls in a row, each expected as its own label in the same order; the override
        // in the row above is the twelfth. A control added to one of the three lists needs its
        // partner in the other two.
        QTest::newRow("bidirectional controls")
            << QByteArray(
                   "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac"
                   "\xe2\x80\xad\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9")
            << QString::fromUtf8(
                   "\u200E\u200F\u061C\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069")
            << QStringLiteral("[LRM][RLM][ALM][LRE][RLE][PDF][LRO][LRI][RLI][FSI][PDI]");
        // The byte literal is split before the b because a hex escape takes every hex digit that
        // follows: written together, \x8bb would be one escape.
        QTest::newRow("zero-width characters") << QByteArray(
                                                      "a\xe2\x80\x8b"
                                                      "b\xe2\x80\x8c\xe2\x80\x8d\xe2\x81\xa0")
                                               << QString::fromUtf8("a\u200Bb\u200C\u200D\u2060")
                                               << QStringLiteral("a[ZWSP]b[ZWNJ][ZWJ][WJ]");
        // A leading U+FEFF or U+FFFE is text of the value, not a byte-order mark.
        QTest::newRow("leading U+FEFF")
            << QByteArray("\xef\xbb\xbfx") << text(u"\uFEFFx") << QStringLiteral("[BOM]x");
        QTest::newRow("leading U+FFFE")
            << QByteArray("\xef\xbf\xbexy") << text(u"\uFFFExy") << QStringLiteral("[FFFE]xy");
        // One sample from the block that starts at U+FDD0 and three from the ends of planes. The
        // label is the code in hex with as many digits as it needs, four for FDD0 and six for
        // 10FFFF.
        QTest::newRow("noncharacters")
            << QByteArray("a\xef\xb7\x90\xef\xbf\xbf\xf0\x9f\xbf\xbe\xf4\x8f\xbf\xbfz")
            << text(u"a\uFDD0\uFFFF\U0001FFFE\U0010FFFFz")
            << QStringLiteral("a[FDD0][FFFF][1FFFE][10FFFF]z");
        // Characters next to the noncharacters are text like any other.
        QTest::newRow("neighbours of noncharacters")
            << QByteArray("\xef\xb7\x8f\xef\xb7\xb0\xef\xbf\xbd\xf0\x9f\xbf\xbd")
            << text(u"\uFDCF\uFDF0\uFFFD\U0001FFFD") << text(u"\uFDCF\uFDF0\uFFFD\U0001FFFD");
        // Letters that run right to left by nature get no label; the labels are for the invisible
        // controls.
        QTest::newRow("right-to-left letters stay")
            << QByteArray("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d") << QString::fromUtf8("שלום")
            << QString::fromUtf8("שלום");
    }

    void cellAndAccessibleText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cell);
        QFETCH(QString, read);
        // The length is passed explicitly, so the view does not depend on a terminating zero. It
        // points into bytes, which lives until the test function ends.
        const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
        QCOMPARE(vcl::FromAnsi(view), cell);
        QCOMPARE(vcl::AccessibleText(view), read);
    }

    void colours_data() {
        QTest::addColumn<int>("color");
        QTest::addColumn<QColor>("expected");
        const QPalette palette = QApplication::palette();
        QTest::newRow("red is the low byte") << 0x0000FF << QColor(255, 0, 0);
        // The value is laid out as 0xBBGGRR, so 0x80 in the top byte of the three is blue 128.
        // Read as RGB it would be a dark red.
        QTest::newRow("navy") << 0x800000 << QColor(0, 0, 128);
        // System colours carry no RGB value of their own and are looked up in the palette. The
        // expected colour therefore comes from the application's palette, in its active group, and
        // not from a constant that would tie the test to one theme.
        QTest::newRow("window text")
            << int(vcl::clWindowText) << palette.color(QPalette::Active, QPalette::WindowText);
        QTest::newRow("button face")
            << int(vcl::clBtnFace) << palette.color(QPalette::Active, QPalette::Button);
        QTest::newRow("highlight")
            << int(vcl::clHighlight) << palette.color(QPalette::Active, QPalette::Highlight);
    }

    void colours() {
        QFETCH(int, color);
        QFETCH(QColor, expected);
        QCOMPARE(vcl::ToQColor(color, QApplication::palette()), expected);
    }

    void fontsTakeFaceStyleAndHeight() {
        vcl::TFont font;
        font.SetName("DejaVu Sans");
        font.SetStyle({vcl::TFontStyle::fsBold, vcl::TFontStyle::fsItalic,
                       vcl::TFontStyle::fsUnderline, vcl::TFontStyle::fsStrikeOut});
        const QFont qfont = vcl::ToQFont(font);
        QCOMPARE(qfont.family(), QStringLiteral("DejaVu Sans"));
        // No height was set, so 13 pixels is what a new font gives.
        QCOMPARE(qfont.pixelSize(), 13);
        QVERIFY(qfont.bold() && qfont.italic() && qfont.underline() && qfont.strikeOut());
        // An empty set must take the style away again, not merely add nothing.
        font.SetStyle({});
        QVERIFY(!vcl::ToQFont(font).bold());
    }

    void aPositiveHeightIsTheCellHeight() {
        vcl::TFont font;
        font.SetName("DejaVu Sans");
        font.SetHeight(30);
        const QFontMetricsF metrics(vcl::ToQFont(font));
        // A positive height covers ascent and descent together. The pixel size is a whole number,
        // so the sum may miss 30 slightly, hence the tolerance of one pixel.
        QVERIFY(qAbs(metrics.ascent() + metrics.descent() - 30) <= 1.0);
        // The pixel size has to come out below 30, which shows that the height was not simply
        // passed on as the pixel size.
        QVERIFY(vcl::ToQFont(font).pixelSize() < 30);
    }

    void messageBoxShowsWhatItIsAsked() {
        vcl::MessageRequest request;
        request.caption = "Error";
        request.text = "Unable to write to /x/Tarvik.ini";
        request.type = vcl::TMsgDlgType::mtError;
        request.buttons = {vcl::TMsgDlgBtn::mbOK, vcl::TMsgDlgBtn::mbCancel};
        // Closing the box without a button must give this answer; the last step of the test relies
        // on it.
        request.escapeButton = vcl::TMsgDlgBtn::mbCancel;

        std::optional<SeenBox> seen;
        // Armed first, because ShowMessageBox does not return until the box has been answered.
        answerNextBox("OK", seen);
        QCOMPARE(vcl::ShowMessageBox(request), vcl::mrOk);
        QVERIFY(seen);
        QCOMPARE(seen->title, request.caption);
        QCOMPARE(seen->text, request.text);
        QCOMPARE(seen->icon, QMessageBox::Critical);
        QCOMPARE(seen->buttons, QStringList({"OK", "Cancel"}));
        QCOMPARE(seen->defaultButton, QStringLiteral("OK"));

        // From here on the return values are what is tested; what seen collects is not looked at
        // again.
        answerNextBox("Cancel", seen);
        QCOMPARE(vcl::ShowMessageBox(request), vcl::mrCancel);
        answerNextBox(QString(), seen);  // closed through its title bar
        QCOMPARE(vcl::ShowMessageBox(request), vcl::mrCancel);
    }

    // While nobody may be asked, each box is answered with its default button, and an error box
    // answered so is what tells that something failed unseen; a plain message tells nothing.
    void unattendedMessagesTellOfErrorsAnsweredUnseen_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("errors");
        // The enum travels through the table as an int and is cast back in the test.
        QTest::newRow("an error box") << int(vcl::TMsgDlgType::mtError) << true;
        QTest::newRow("a plain message") << int(vcl::TMsgDlgType::mtCustom) << false;
    }

    void unattendedMessagesTellOfErrorsAnsweredUnseen() {
        QFETCH(int, type);
        QFETCH(bool, errors);
        vcl::MessageRequest request;
        request.type = vcl::TMsgDlgType(type);
        request.buttons = {vcl::TMsgDlgBtn::mbOK, vcl::TMsgDlgBtn::mbCancel};
        // Cancel is made the default although OK comes first, so an answer of mrCancel shows that
        // the default button was taken and not the first one.
        request.defaultButton = vcl::TMsgDlgBtn::mbCancel;
        const vcl::UnattendedMessages outer;
        QVERIFY(!outer.ErrorsAnswered());
        {
            const vcl::UnattendedMessages inner;
            // No timer is armed here: the call has to return by itself, without waiting for a
            // click.
            QCOMPARE(vcl::ShowMessageBox(request), vcl::mrCancel);
            QCOMPARE(inner.ErrorsAnswered(), errors);
        }
        // Created while outer still lives and has already met the error, so a count shared by all
        // the scopes would show up here.
        const vcl::UnattendedMessages later;
        QVERIFY(!later.ErrorsAnswered());  // only what came while it lived
        QCOMPARE(outer.ErrorsAnswered(), errors);
    }

    // A box on the screen ends as a click on the button asked for ends it; a button it does not
    // have, or no box at all, changes nothing. Nested boxes end the innermost first.
    void aShownBoxIsAnsweredAsItsButtonWould() {
        QVERIFY(!vcl::AnswerMessageBox(vcl::TMsgDlgBtn::mbOK));
        vcl::MessageRequest request;
        request.buttons = {vcl::TMsgDlgBtn::mbOK, vcl::TMsgDlgBtn::mbCancel};
        request.escapeButton = vcl::TMsgDlgBtn::mbCancel;
        vcl::MessageRequest plain;  // OK alone
        int innerResult = 0;
        // Each flag starts as the opposite of what is expected, so a callback that never ran fails
        // the checks.
        bool cancelOfPlain = true;
        bool okOfInner = false;
        bool cancelOfOuter = false;
        // The first timer fires inside the outer box. It arms the second timer and then opens the
        // inner box, whose event loop runs that one. Once the inner box is answered, control comes
        // back here and the outer box gets its Cancel.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                // The outer box does have a Cancel button, but the inner one is on top and has
                // none. The request must be refused and not passed on to the outer box.
                cancelOfPlain = vcl::AnswerMessageBox(vcl::TMsgDlgBtn::mbCancel);
                okOfInner = vcl::AnswerMessageBox(vcl::TMsgDlgBtn::mbOK);
            });
            innerResult = vcl::ShowMessageBox(plain);
            cancelOfOuter = vcl::AnswerMessageBox(vcl::TMsgDlgBtn::mbCancel);
        });
        QCOMPARE(vcl::ShowMessageBox(request), vcl::mrCancel);
        QVERIFY(!cancelOfPlain);
        QVERIFY(okOfInner);
        QCOMPARE(innerResult, vcl::mrOk);
        QVERIFY(cancelOfOuter);
        QVERIFY(!vcl::AnswerMessageBox(vcl::TMsgDlgBtn::mbOK));
    }

    void messageBoxFrameIsCentredOnTheScreen_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("the error box of a refused save")
            << "Error"
            << "Unable to write to /usr/local/bin/Tarvik.ini" << int(vcl::TMsgDlgType::mtError);
        QTest::newRow("the plain message")
            << "Display DOS Environment variables"
            << "failed to create e-mail" << int(vcl::TMsgDlgType::mtCustom);
        // The folder name has 17 characters, so twelve of them make 204 and the text 224 in all,
        // with spaces where the lines can break. The box is then sized by wrapped text, which must
        // not upset the centring.
        QTest::newRow("a text that wraps")
            << "Error"
            << "Unable to write to /" + QString("very long folder/").repeated(12)
            << int(vcl::TMsgDlgType::mtError);
    }

    // The frame, title bar included, at the size the box shows with.
    void messageBoxFrameIsCentredOnTheScreen() {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, type);
        vcl::MessageRequest request;
        request.caption = caption;
        request.text = text;
        request.type = vcl::TMsgDlgType(type);
        // The whole screen, not the work area that leaves out panels.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QRect frame, client;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) {
                return;
            }
            // The frame may settle once the box is on the screen; the checks below tell where it
            // came to rest.
            static_cast<void>(QTest::qWaitFor([&] {
                // A frame taller than the widget means that the title bar has been added. If the
                // box never settles, the wait runs out and the test goes on with the frame as it
                // stands, so that the checks can report it.
                const QPoint off = box->frameGeometry().center() - screen.center();
                return box->frameGeometry().height() > box->height() && off.manhattanLength() <= 2;
            }));
            frame = box->frameGeometry();
            client = box->geometry();
            box->close();
        });
        vcl::ShowMessageBox(request);
        const QString seen = QStringLiteral("frame at %1, %2, %3 x %4 on a screen of %5 x %6")
                                 .arg(frame.left())
                                 .arg(frame.top())
                                 .arg(frame.width())
                                 .arg(frame.height())
                                 .arg(screen.width())
                                 .arg(screen.height());
        // If no box was found, both rectangles are still empty and this check fails, since 0 is
        // not greater than 0.
        QVERIFY2(frame.height() > client.height(), qPrintable(seen));
        // Left plus right is twice the centre, which avoids halves. On a screen from 0 to 799 the
        // sum is 799; a frame 301 wide can only reach 798 (249 to 549) or 800 (250 to 550), so a
        // difference of 1 counts as centred.
        QVERIFY2(qAbs(frame.left() + frame.right() - screen.left() - screen.right()) <= 1,
                 qPrintable(seen));
        QVERIFY2(qAbs(frame.top() + frame.bottom() - screen.top() - screen.bottom()) <= 1,
                 qPrintable(seen));
        QVERIFY(frame.contains(client));
    }

    // Centred across, and never pushed above the screen.
    void aMessageBoxTallerThanTheScreenStartsAtItsTop() {
        vcl::MessageRequest request;
        request.caption = "Error";
        request.text = QStringList(80, QStringLiteral("a line")).join('\n');
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QRect frame;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) {
                return;
            }
            // Waits for the title bar alone: a box this tall is not expected to come to rest at
            // the centre of the screen.
            static_cast<void>(
                QTest::qWaitFor([&] { return box->frameGeometry().height() > box->height(); }));
            frame = box->frameGeometry();
            box->close();
        });
        vcl::ShowMessageBox(request);
        // Makes sure that 80 lines really are too tall for this screen; otherwise the next check
        // would not test the limit.
        QVERIFY(frame.height() > screen.height());
        // Plain centring would give a negative offset: a frame of 1400 on a screen of 600 would
        // start 400 above it, with its title bar out of reach.
        QCOMPARE(frame.top(), screen.top());
        QVERIFY(qAbs(frame.left() + frame.right() - screen.left() - screen.right()) <= 1);
    }

    void gridRejectsCellsOutsideIt() {
        vcl::TStringGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(3);
        // Cells are given as column, then row, both from zero. With 2 columns and 3 rows, column 2
        // and row 3 are the first ones outside.
        QVERIFY_THROWS_EXCEPTION(vcl::Exception, grid.SetCells(2, 0, "x"));
        QVERIFY_THROWS_EXCEPTION(vcl::Exception, grid.SetCells(0, 3, "x"));
        QVERIFY_THROWS_EXCEPTION(vcl::Exception, grid.SetRowCount(1));
        // The refused count must leave the former one in place.
        QCOMPARE(grid.RowCount(), 3);
    }

    void gridKeepsAnyColumnWidthItIsGiven() {
        vcl::TStringGrid grid;
        grid.SetColCount(2);
        grid.SetDefaultColWidth(120);
        QCOMPARE(grid.ColWidths(1), 120);
        // Zero and negative widths have to read back exactly as given, not raised to something
        // that can be drawn.
        for (int width : {-50, 0, 1, 300}) {
            grid.SetColWidths(1, width);
            QCOMPARE(grid.ColWidths(1), width);
        }
    }

    // A cell set as a view shows the bytes where they are, until it is set anew or its row or
    // column goes.
    void gridCellsSetAsViewsShowTheBytesWhereTheyAre() {
        vcl::TStringGrid grid;
        grid.SetColCount(3);
        grid.SetRowCount(4);
        std::string bytes = "NAME=value";
        // The views point into the storage of bytes, so from here on the string may be changed in
        // place but must not grow, which could move its storage.
        const std::string_view all(bytes);
        grid.SetCellsView(0, 1, all.substr(0, 4));
        grid.SetCellsView(1, 1, all.substr(5));
        grid.SetCellsView(1, 2, all.substr(5));
        grid.SetCellsView(2, 1, all);
        QCOMPARE(ShownText(grid, 0, 1), std::string("NAME"));
        QCOMPARE(ShownText(grid, 1, 2), std::string("value"));
        // The model takes row before column and does not count the heading row, so index(1, 1) is
        // the grid's column 1, row 2.
        QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("value"));
        // Changes the v of value in place, without telling the grid. The new letter shows when the
        // cell is read next, so the text cannot have been cached.
        bytes[5] = 'V';
        QCOMPARE(ShownText(grid, 1, 2), std::string("Value"));
        grid.SetCells(0, 1, "other");
        // An empty view clears the cell.
        grid.SetCellsView(1, 1, {});
        QCOMPARE(ShownText(grid, 1, 1), std::string());
        QCOMPARE(ShownText(grid, 0, 1), std::string("other"));
        // Shrinking to two rows drops row 2 together with its view. The row that comes back must
        // be empty and not show the old bytes again.
        grid.SetRowCount(2);
        grid.SetRowCount(3);
        QCOMPARE(ShownText(grid, 1, 2), std::string());
    }

    // The same bytes from elsewhere change nothing that shows, and the cell shows them from
    // there on, so the bytes it showed before may go; a copy of them is a copy.
    void gridCellsMoveToEqualBytesFromElsewhere() {
        vcl::TStringGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(3);
        std::string old = "A=1";
        grid.SetCellsView(0, 1, std::string_view(old).substr(0, 1));
        grid.SetCellsView(0, 2, std::string_view(old).substr(0, 1));
        int changes = 0;
        // Connected after the first writes, so the count covers just the two that repeat the same
        // text.
        connect(grid.model(), &QAbstractItemModel::dataChanged, this, [&] { ++changes; });
        const std::string fresh = "A=1";
        grid.SetCellsView(0, 1, std::string_view(fresh).substr(0, 1));
        // The text is equal here too, but the cell must change from a view of old to a copy of its
        // own, or the next change to old would show in it.
        grid.SetCells(0, 2, "A");
        QCOMPARE(changes, 0);
        // Overwrites the old bytes with others of the same length. A cell still looking at them
        // would now show Z.
        old = "Z=9";
        QCOMPARE(ShownText(grid, 0, 1), std::string("A"));
        QCOMPARE(ShownText(grid, 0, 2), std::string("A"));
    }

    // Text set as a string is the grid's own copy.
    void gridCellsSetFromStringsAreCopies() {
        vcl::TStringGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(2);
        std::string text = "Name";
        grid.SetCells(0, 0, text);
        // The new text has the same length and goes into the same storage, so a grid that had kept
        // a view would show Else.
        text.assign("Else");
        QCOMPARE(ShownText(grid, 0, 0), std::string("Name"));
        // Row 0 of the grid is what the model hands out as its horizontal header.
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    }

    void gridRepaintsOnceForABatchOfWrites() {
        vcl::TStringGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(101);
        int changes = 0;
        connect(grid.model(), &QAbstractItemModel::dataChanged, this, [&] { ++changes; });
        {
            // The scope holds back the change signal until it ends, so the count is checked after
            // the closing brace. A hundred writes then give one signal.
            const vcl::TStringGrid::UpdateScope update(grid);
            for (int row = 1; row <= 100; ++row) {
                grid.SetCells(1, row, std::to_string(row));
            }
        }
        QCOMPARE(changes, 1);
        // Outside a scope a write signals at once, which also shows that the scope left nothing
        // held back.
        grid.SetCells(1, 1, "one");
        QCOMPARE(changes, 2);
        QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("one"));
    }
};

TARVIK_FORM_TEST_MAIN(QtLayerTest)
#include "tst_qtlayer.moc"
