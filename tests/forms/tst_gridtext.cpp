// How the grid draws a cell's text, judged by its pixels: every glyph whole in its row for the
// faces and sizes the font dialog offers, invisible characters as marks of their own, and each
// cell's text in its own order.
#include "FormTestSupport.h"
#include "Tarvik01.h"
#include "vcl/TFontDialog.h"
#include "vcl/TStringGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>

#include <memory>
#include <string>
#include <vector>

namespace {

// Characters whose ink reaches the lowest and the highest in Latin text: underscore and
// descenders, the bar and the brackets, a capital and an ascender.
const QString kTallAndDeep = QStringLiteral("Hg_|({$@Qjy");

// The printable characters of ASCII and Latin-1.
const QString kLatin = [] {
    QString latin;
    for (char16_t c = 0x21; c <= 0xFF; ++c) {
        if (c < 0x7F || c > 0xA0) {
            latin += QChar(c);
        }
    }
    return latin;
}();

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The character alone; QString::fromUcs4 would take U+FEFF and U+FFFE for byte-order marks.
QString character(uint codePoint) {
    if (QChar::requiresSurrogates(codePoint)) {
        const QChar pair[] = {QChar(QChar::highSurrogate(codePoint)),
                              QChar(QChar::lowSurrogate(codePoint))};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(codePoint)));
}

// A main window over a block of the test's own, wide enough for a long value.
struct ShownWindow {
    // In block order, so that each line stands in the row of its place in lines.
    explicit ShownWindow(std::vector<std::string> lines) : environment{std::move(lines)} {
        window = std::make_unique<TMainWindow>(environment.Source());
        window->resize(1000, 700);
        window->show();
        window->ListSorted = false;
        window->ReadEnvironment();
        window->FillGrid();
        // The last row is highlighted, so that the rows under test show the window colours.
        Grid().SetRow(Grid().RowCount() - 1);
    }

    vcl::TStringGrid& Grid() const { return *window->StringGrid; }

    void UseFont(const QString& face, int points, bool bold = false, bool italic = false,
                 bool underline = false) {
        vcl::TFont& font = window->FontDialog->Font;
        font.SetName(face.toStdString());
        font.SetSize(points);
        vcl::TFontStyles style;
        if (bold) {
            style.Include(vcl::TFontStyle::fsBold);
        }
        if (italic) {
            style.Include(vcl::TFontStyle::fsItalic);
        }
        if (underline) {
            style.Include(vcl::TFontStyle::fsUnderline);
        }
        font.SetStyle(style);
        window->ApplyFont();
    }

    // The pixels of data cell (viewRow, col) that are in view, as the grid paints them (the value
    // column runs past the view). A test that asks for a row out of view is wrong, and stops.
    QImage Cell(int viewRow, int col) const {
        const QRect whole = Grid().visualRect(Grid().model()->index(viewRow, col));
        const QRect cell = whole & Grid().viewport()->rect();
        if (cell.height() != whole.height()) {
            qFatal("row %d is not in view", viewRow);
        }
        return Grid().viewport()->grab(cell).toImage();
    }

    // The pixels of header cell col, the grid lines that close it on the right and below left out.
    QImage HeaderCell(int col) const {
        QHeaderView& header = *Grid().horizontalHeader();
        const QRect cell(header.sectionViewportPosition(col), 0, header.sectionSize(col) - 1,
                         header.height() - 1);
        return header.viewport()->grab(cell).toImage();
    }

    QColor Ink() const { return Grid().palette().color(QPalette::Active, QPalette::Text); }
    QColor Base() const { return Grid().palette().color(QPalette::Active, QPalette::Base); }
    QColor Button() const { return Grid().palette().color(QPalette::Active, QPalette::Button); }

    FakeEnvironment environment;
    std::unique_ptr<TMainWindow> window;
};

// A name whose underscores stand on the line where the focus frame's bottom runs, unless the
// text keeps off it.
const QString kUnderscored = QStringLiteral("AWS_CA_BUNDLE");

// The first data row of a shown window highlighted, its cells seen with the grid's focus or
// with the focus on another control of the window.
struct FocusedRow {
    explicit FocusedRow(std::vector<std::string> lines) : shown(std::move(lines)) {
        shown.Grid().SetRow(1);
        elsewhere = new QLineEdit(shown.window.get());
        elsewhere->show();
        shown.window->activateWindow();
        if (!QTest::qWaitForWindowActive(shown.window.get())) {
            qFatal("the window does not become active");
        }
    }

    QImage Cell(int col, bool focus) const {
        if (focus) {
            shown.Grid().setFocus();
        } else {
            elsewhere->setFocus();
        }
        if (shown.Grid().hasFocus() != focus) {
            qFatal("the focus does not move");
        }
        return shown.Cell(0, col);
    }

    QColor Highlight() const {
        return shown.Grid().palette().color(QPalette::Active, QPalette::Highlight);
    }

    ShownWindow shown;
    QLineEdit* elsewhere = nullptr;
};

// The pixels of text's ink (those of without, the cell unfocused, that are not its background)
// that the frame changes in with, the same cell focused.
QList<QPoint> framedInk(const QImage& without, const QImage& with, QColor background) {
    QList<QPoint> framed;
    for (int y = 0; y < without.height(); ++y) {
        for (int x = 0; x < without.width(); ++x) {
            if (without.pixelColor(x, y) != background && with.pixel(x, y) != without.pixel(x, y)) {
                framed << QPoint(x, y);
            }
        }
    }
    return framed;
}

// The smallest rectangle that holds every pixel of image not of the background colour.
QRect inkBounds(const QImage& image, QColor background) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The inked part of image, or a null image when it shows only its background.
QImage ink(const QImage& image, QColor background) {
    const QRect bounds = inkBounds(image, background);
    return bounds.isNull() ? QImage() : image.copy(bounds).convertToFormat(QImage::Format_RGB32);
}

// text drawn in font with nothing around it to cut it: the reference for what a cell shows.
QImage unclipped(const QFont& font, QColor pen, QColor background, const QString& text) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 4 * metrics.height(), 4 * metrics.height(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(QPoint(2, 2 * metrics.height()), text);
    painter.end();
    return image;
}

// unit repeated to about bytes bytes of UTF-8, as long as a value can be (128 KiB).
QString repeated(const QString& unit, int bytes = 128 * 1024 - 64) {
    return unit.repeated(bytes / int(unit.toUtf8().size()));
}

// How shown differs from expected, or nothing when they are the same picture.
QString difference(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size()) {
        return QStringLiteral("%1x%2 px of ink where %3x%4 px were expected")
            .arg(shown.width())
            .arg(shown.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    int differing = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y) && differing++ == 0) {
                first = QPoint(x, y);
            }
        }
    }
    return differing == 0 ? QString()
                          : QStringLiteral("%1 of %2 pixels differ, the first at (%3, %4)")
                                .arg(differing)
                                .arg(shown.width() * shown.height())
                                .arg(first.x())
                                .arg(first.y());
}

// Image columns from x on.
QImage from(const QImage& image, int x) {
    return image.copy(x, 0, image.width() - x, image.height());
}

}  // namespace

class GridTextTest : public QObject {
    Q_OBJECT

private slots:
    // The sizes of the font dialog from 8 to 36 points, in the faces of every Debian desktop.
    // The cell's last row stays free for the focus frame; where a face's Latin ink is taller
    // than the rows above it (DejaVu Sans Mono bold italic 36 is), only its top is cut.
    void everyGlyphIsWholeInItsRow_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        const QStringList faces = {"DejaVu Sans",     "DejaVu Serif",     "DejaVu Sans Mono",
                                   "Liberation Sans", "Liberation Serif", "Liberation Mono"};
        for (const QString& face : faces) {
            for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36}) {
                const QByteArray name = QStringLiteral("%1 %2").arg(face).arg(points).toUtf8();
                QTest::newRow(name.constData()) << face << points << false << false << false;
            }
            for (int points : {12, 14, 36}) {
                const QByteArray name =
                    QStringLiteral("%1 %2 bold italic").arg(face).arg(points).toUtf8();
                QTest::newRow(name.constData()) << face << points << true << true << false;
            }
            const QByteArray name = QStringLiteral("%1 12 underlined").arg(face).toUtf8();
            QTest::newRow(name.constData()) << face << 12 << false << false << true;
        }
    }

    void everyGlyphIsWholeInItsRow() {
        QFETCH(QString, face);
        QFETCH(int, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        ShownWindow shown({"N_=g_", "X=" + utf8(kTallAndDeep), "Z=1"});
        shown.UseFont(face, points, bold, italic, underline);
        QCOMPARE(shown.Grid().font().family(), face);
        shown.Grid().SetCells(1, 0, utf8(kTallAndDeep));
        const QFont font = shown.Grid().font();
        const QColor pen = shown.Ink();
        // The ink of text as a cell rows high shows it: whole, or, where the ink is taller
        // than the rows above the cell's last one, cut at its top only.
        const auto whole = [&](const QString& text, QColor background, int rows) {
            const QImage full = ink(unclipped(font, pen, background, text), background);
            const int room = rows - 1;
            return full.height() <= room
                       ? full
                       : ink(full.copy(0, full.height() - room, full.width(), room), background);
        };
        const QImage name = shown.Cell(0, 0);
        QCOMPARE(ink(name, shown.Base()), whole("N_", shown.Base(), name.height()));
        QCOMPARE(ink(shown.Cell(0, 1), shown.Base()), whole("g_", shown.Base(), name.height()));
        QCOMPARE(ink(shown.Cell(1, 1), shown.Base()),
                 whole(kTallAndDeep, shown.Base(), name.height()));
        const QImage header = shown.HeaderCell(1);
        QCOMPARE(ink(header, shown.Button()), whole(kTallAndDeep, shown.Button(), header.height()));
    }

    // The faces and sizes of everyGlyphIsWholeInItsRow, and the default font (Arial, which
    // fontconfig finds as Liberation Sans).
    void theFocusFrameLiesOffTheInk_data() {
        everyGlyphIsWholeInItsRow_data();
        QTest::newRow("default font") << QString() << 0 << false << false << false;
    }

    // The focused row's dotted frame inverts what it covers, so that a line of ink under it
    // would show broken: no pixel of the frame may lie on the text's ink, at the cell's bottom
    // or left, nor at its top where the row has room for the text's ink between the frame's
    // two lines. (Where it has not, the bottom is kept clear: a frame along an underscore or an
    // underline breaks it, one on the tip of a tall glyph takes at most a pixel.) What the
    // frame covers is what the focused cell shows differently from the cell unfocused.
    void theFocusFrameLiesOffTheInk() {
        QFETCH(QString, face);
        QFETCH(int, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        const QString text = kUnderscored + kTallAndDeep;
        FocusedRow focused({utf8(text) + "=" + utf8(text), "Z=1"});
        if (!face.isEmpty()) {
            focused.shown.UseFont(face, points, bold, italic, underline);
        }
        const QColor highlight = focused.Highlight();
        const QColor pen =
            focused.shown.Grid().palette().color(QPalette::Active, QPalette::HighlightedText);
        const int inkHeight =
            inkBounds(unclipped(focused.shown.Grid().font(), pen, highlight, text), highlight)
                .height();
        for (int col : {0, 1}) {
            const QImage without = focused.Cell(col, false);
            const QImage with = focused.Cell(col, true);
            QVERIFY2(with != without, "no focus frame");
            const int firstRow = inkHeight <= without.height() - 2 ? 0 : 1;
            QList<QPoint> hidden = framedInk(without, with, highlight);
            hidden.removeIf([firstRow](QPoint p) { return p.y() < firstRow; });
            QVERIFY2(hidden.isEmpty(),
                     qPrintable(QStringLiteral("column %1: %2 pixels of ink under the frame, "
                                               "the first at (%3, %4) of a cell %5 px high")
                                    .arg(col)
                                    .arg(hidden.size())
                                    .arg(hidden.value(0).x())
                                    .arg(hidden.value(0).y())
                                    .arg(without.height())));
        }
    }

    // "AWS_CA_BUNDLE" must not read "AWS CA BUNDLE" in the focused row: every pixel by which
    // its underscores differ from spaces shows the same with the focus as without it.
    void underscoresAreWholeInTheFocusedRow_data() { theFocusFrameLiesOffTheInk_data(); }

    void underscoresAreWholeInTheFocusedRow() {
        QFETCH(QString, face);
        QFETCH(int, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        const std::string underscored = utf8(kUnderscored);
        FocusedRow focused({underscored + "=" + underscored, "Z=1"});
        if (!face.isEmpty()) {
            focused.shown.UseFont(face, points, bold, italic, underline);
        }
        int underscorePixels = 0;
        for (int col : {0, 1}) {
            const QImage underscores = focused.Cell(col, false);
            const QImage focusedUnderscores = focused.Cell(col, true);
            focused.shown.Grid().SetCells(col, 1, utf8(QString(kUnderscored).replace(u'_', u' ')));
            const QImage spaces = focused.Cell(col, false);
            for (int y = 0; y < underscores.height(); ++y) {
                for (int x = 0; x < underscores.width(); ++x) {
                    if (underscores.pixel(x, y) == spaces.pixel(x, y)) {
                        continue;
                    }
                    ++underscorePixels;
                    QVERIFY2(focusedUnderscores.pixel(x, y) == underscores.pixel(x, y),
                             qPrintable(QStringLiteral("column %1: an underscore broken at (%2, "
                                                       "%3) of a cell %4 px high")
                                            .arg(col)
                                            .arg(x)
                                            .arg(y)
                                            .arg(underscores.height())));
                }
            }
        }
        QVERIFY2(underscorePixels > 0, "no underscore drawn");
    }

    // The text stands 2 pixels below the cell's top, as it always did, unless the deepest ink of
    // the Latin letters would then reach the cell's last row, where the focus frame runs: then
    // it rises just enough for that ink to end on the row above, and no further.
    void textRisesOnlyAsFarAsTheFrameNeeds_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("points");
        for (int points : {8, 9, 10, 11, 12, 14, 20, 36}) {
            const QByteArray name = QStringLiteral("Liberation Sans %1").arg(points).toUtf8();
            QTest::newRow(name.constData()) << QStringLiteral("Liberation Sans") << points;
        }
        for (int points : {8, 10, 12, 36}) {
            const QByteArray name = QStringLiteral("DejaVu Sans %1").arg(points).toUtf8();
            QTest::newRow(name.constData()) << QStringLiteral("DejaVu Sans") << points;
        }
        QTest::newRow("Liberation Serif 10") << QStringLiteral("Liberation Serif") << 10;
        QTest::newRow("Liberation Serif 12") << QStringLiteral("Liberation Serif") << 12;
        QTest::newRow("Liberation Mono 12") << QStringLiteral("Liberation Mono") << 12;
    }

    void textRisesOnlyAsFarAsTheFrameNeeds() {
        QFETCH(QString, face);
        QFETCH(int, points);
        ShownWindow shown({"H=g_", "Z=1"});
        shown.UseFont(face, points);
        const QFont font = shown.Grid().font();
        const QFontMetrics metrics(font);
        const int baselineInReference = 2 * metrics.height();
        const auto inkOf = [&](const QString& text) {
            return inkBounds(unclipped(font, shown.Ink(), shown.Base(), text), shown.Base());
        };
        const int aboveBaseline = baselineInReference - inkOf(QStringLiteral("H")).top();
        const int rowsBelowBaseline = inkOf(kLatin).bottom() + 1 - baselineInReference;
        const int frameRow = shown.Cell(0, 0).height() - 1;
        const int baseline = std::min(2 + metrics.ascent(), frameRow - rowsBelowBaseline);
        QCOMPARE(inkBounds(shown.Cell(0, 0), shown.Base()).top(), baseline - aboveBaseline);
    }

    // Each invisible or reordering character shows as a mark of its own between its neighbours.
    void invisibleCharactersShowAsMarks_data() {
        QTest::addColumn<uint>("codePoint");
        const QList<uint> characters = {0x200E, 0x200F, 0x061C, 0x202A,  0x202B,  0x202C,
                                        0x202D, 0x202E, 0x2066, 0x2067,  0x2068,  0x2069,
                                        0x200B, 0x200C, 0x200D, 0x2060,  0xFEFF,  0xFDD0,
                                        0xFDEF, 0xFFFE, 0xFFFF, 0x1FFFE, 0x10FFFF};
        for (uint c : characters) {
            QTest::newRow(QByteArray("U+") + QByteArray::number(c, 16).toUpper()) << c;
        }
    }

    void invisibleCharactersShowAsMarks() {
        QFETCH(uint, codePoint);
        const QString marked = QStringLiteral("a") + character(codePoint) + "b";
        ShownWindow shown({"A=" + utf8(marked), "B=ab", "Z=1"});
        const QRect withMark = inkBounds(shown.Cell(0, 1), shown.Base());
        const QRect without = inkBounds(shown.Cell(1, 1), shown.Base());
        // A boxed label is wider than any letter of the font.
        QVERIFY2(withMark.width() >= without.width() + QFontMetrics(shown.Grid().font()).height(),
                 qPrintable(QStringLiteral("%1 px with it, %2 px without")
                                .arg(withMark.width())
                                .arg(without.width())));
    }

    // No two characters look alike: each mark names its own.
    void eachMarkNamesItsCharacter() {
        const QList<uint> characters = {0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D,
                                        0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200B,
                                        0x200C, 0x200D, 0x2060, 0xFEFF, 0xFFFE, 0xFFFF};
        std::vector<std::string> lines;
        for (uint c : characters) {
            lines.push_back(std::string("V")
                                .append(std::to_string(lines.size() + 10))
                                .append("=")
                                .append(utf8(character(c))));
        }
        lines.push_back("Z=1");
        ShownWindow shown(lines);
        QList<QImage> marks;
        for (int row = 0; row < characters.size(); ++row) {
            const QImage mark = ink(shown.Cell(row, 1), shown.Base());
            QVERIFY2(!mark.isNull() && !marks.contains(mark),
                     qPrintable(QStringLiteral("U+%1").arg(characters[row], 0, 16)));
            marks << mark;
        }
    }

    // An override, an embedding or an isolate orders nothing: what follows it shows as stored,
    // and the other cell of its row stays as it would be without it.
    void reorderingCharactersOrderNothing_data() {
        QTest::addColumn<uint>("codePoint");
        for (uint c : {0x202E, 0x202B, 0x2067, 0x200F}) {
            QTest::newRow(QByteArray("U+") + QByteArray::number(c, 16).toUpper()) << c;
        }
    }

    void reorderingCharactersOrderNothing() {
        QFETCH(uint, codePoint);
        const QString mark = character(codePoint);
        ShownWindow shown({"A=" + utf8(mark), "B=" + utf8(mark + "override LTR"),
                           utf8(mark + "N") + "=value", "C=override LTR", "N=value", "Z=1"});
        const QImage markAlone = shown.Cell(0, 1);
        const int after = inkBounds(markAlone, shown.Base()).right() + 1;
        QCOMPARE(ink(from(shown.Cell(1, 1), after), shown.Base()),
                 ink(shown.Cell(3, 1), shown.Base()));
        QCOMPARE(ShownText(shown.Grid(), 0, 3), utf8(mark + "N"));
        QCOMPARE(shown.Cell(2, 1), shown.Cell(4, 1));
    }

    // Hebrew reads from right to left within its cell, also around a mark: the letter before
    // the mark stands to its right, the letter after it to its left.
    void rightToLeftTextKeepsItsOrderAroundAMark() {
        const QString alef = QString::fromUtf8("\u05D0"), bet = QString::fromUtf8("\u05D1");
        const QString zwsp = QString::fromUtf8("\u200B");
        ShownWindow shown({"A=" + utf8(alef + zwsp + bet), "B=" + utf8(bet + zwsp),
                           "C=" + utf8(bet), "D=" + utf8(alef), "E=" + utf8(alef + bet), "Z=1"});
        const QColor base = shown.Base();
        const QImage both = shown.Cell(0, 1);
        const int markEnd = inkBounds(shown.Cell(1, 1), base).right() + 1;
        const int betEnd = inkBounds(shown.Cell(2, 1), base).right() + 1;
        QCOMPARE(ink(both.copy(0, 0, betEnd, both.height()), base), ink(shown.Cell(2, 1), base));
        QVERIFY(markEnd > betEnd + 4);
        QCOMPARE(ink(from(both, markEnd), base), ink(shown.Cell(3, 1), base));
        // Without a mark the pair is one word, as the toolkit draws it from right to left.
        const QImage pair = unclipped(shown.Grid().font(), shown.Ink(), base, alef + bet);
        QCOMPARE(ink(shown.Cell(4, 1), base), ink(pair, base));
    }

    // A long value shows at its left edge what a short one shows whose text differs only where
    // the long one runs on out of sight: the order of a line comes from all of it, and no
    // character is left out that would show. Each long one runs on after a blank, so that the
    // columns up to the end of the short one's ink hold the same glyphs.
    void aLongValueShowsWhatItsStartShows_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("value");
        const QString alefSpace = QString::fromUtf8("\u05D0 ");
        const QString bgd = QString::fromUtf8("\u05D1\u05D2\u05D3");
        const QString alefs = alefSpace.repeated(3);
        QTest::newRow("left to right")
            << QStringLiteral("abc def")
            << QStringLiteral("abc def") + repeated(QStringLiteral(" x"));
        QTest::newRow("right to left") << alefs + bgd << repeated(alefSpace) + bgd;
        QTest::newRow("right to left, 1,500 letters")
            << alefs + bgd << alefSpace.repeated(1500) + bgd;
        QTest::newRow("a number within right to left")
            << alefs + "42 " + bgd << repeated(alefSpace) + "42 " + bgd;
        QTest::newRow("left to right, then right to left")
            << "abc " + alefs + bgd << "abc " + repeated(alefSpace) + bgd;
        QTest::newRow("a zero-width space within right to left")
            << alefs + QString::fromUtf8("\u200B") + bgd
            << repeated(alefSpace) + QString::fromUtf8("\u200B") + bgd;
        QTest::newRow("a right-to-left mark within right to left")
            << alefs + QString::fromUtf8("\u200F") + bgd
            << repeated(alefSpace) + QString::fromUtf8("\u200F") + bgd;
        QTest::newRow("an override before left to right")
            << QString::fromUtf8("\u202Eabc def")
            << QString::fromUtf8("\u202Eabc def") + repeated(QStringLiteral(" x"));
        // Characters that take no room, three to each pixel of the cell: what follows them shows
        // right after the first letter. (Only text of more than four such characters to a
        // pixel is cut where they stop.)
        const QString joiner = QString::fromUtf8("\u034F");
        QTest::newRow("3,000 zero-width characters before the rest")
            << "a" + joiner.repeated(3) + "bc"
            << "a" + joiner.repeated(3000) + "bc";
    }

    void aLongValueShowsWhatItsStartShows() {
        QFETCH(QString, start);
        QFETCH(QString, value);
        ShownWindow shown({"LONG=" + utf8(value), "SHORT=" + utf8(start), "Z=1"});
        const QColor base = shown.Base();
        const QImage beginning = shown.Cell(1, 1);
        const QImage whole = shown.Cell(0, 1);
        const int end = std::min(inkBounds(beginning, base).right() + 2, beginning.width());
        QVERIFY(end > 2);
        const QString differs = difference(whole.copy(0, 0, end, whole.height()),
                                           beginning.copy(0, 0, end, beginning.height()));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // A long value without marks shows as the toolkit draws the whole of its text on one line
    // from left to right, clipped to the cell.
    void aLongValueShowsAsItsWholeText_data() {
        QTest::addColumn<QString>("value");
        const QString alef = QString::fromUtf8("\u05D0");
        const QString bgd = QString::fromUtf8("\u05D1\u05D2\u05D3");
        QTest::newRow("1,500 alefs, then bet, gimel, dalet") << alef.repeated(1500) + bgd;
        QTest::newRow("alefs to 128 KiB, then bet, gimel, dalet") << repeated(alef) + bgd;
        QTest::newRow("left to right, then right to left")
            << "PATH=" + repeated(alef) + bgd + " /usr/bin";
        QTest::newRow("left to right") << repeated(QStringLiteral("/usr/local/bin:"));
        QTest::newRow("right-to-left words and numbers")
            << repeated(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD 123 "));
    }

    void aLongValueShowsAsItsWholeText() {
        QFETCH(QString, value);
        ShownWindow shown({"V=" + utf8(value), "Z=1"});
        const QImage cell = shown.Cell(0, 1);
        const QFont font = shown.Grid().font();
        QImage reference(cell.size(), QImage::Format_ARGB32_Premultiplied);
        reference.fill(shown.Base());
        QPainter painter(&reference);
        painter.setFont(font);
        painter.setPen(shown.Ink());
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.drawText(QPoint(2, 2 + QFontMetrics(font).ascent()), value);
        painter.end();
        const QString differs = difference(ink(cell, shown.Base()), ink(reference, shown.Base()));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
};

TARVIK_FORM_TEST_MAIN(GridTextTest)
#include "tst_gridtext.moc"
