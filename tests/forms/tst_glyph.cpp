// Speed-button glyphs: the parts of a glyph bitmap, the six bitmaps the program carries, and the
// icon that draws them sharp at any whole device-pixel ratio.
#include "FormTestSupport.h"
#include "vcl/Glyph.h"

#include <QFile>

namespace {

// One character per colour in the pictures below; '.' stands for a transparent pixel.
const QMap<QChar, QRgb> kColours = {
    {'o', qRgb(128, 128, 0)}, {'K', qRgb(0, 0, 0)},   {'R', qRgb(255, 0, 0)},
    {'G', qRgb(0, 255, 0)},   {'B', qRgb(0, 0, 255)}, {'W', qRgb(255, 255, 255)},
};

// The width comes from the first row, so the list must not be empty and each later row must be at
// least as long. A character outside the table gives value 0, which an RGB32 image shows as black.
QImage picture(const QStringList& rows) {
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, kColours.value(rows[y][x]));
        }
    }
    return image;
}

// The pixmap as rows of colour characters, '?' for a colour outside the table.
QStringList describe(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Alpha is tested first, so whatever colour lies under a fully transparent pixel is
            // never read. For the others, setting the alpha byte to 255 makes the value match the
            // table's keys, which qRgb builds opaque; a half-transparent red would therefore still
            // read as 'R'.
            row += qAlpha(pixel) == 0 ? QChar('.') : kColours.key(pixel | 0xFF000000, '?');
        }
        rows << row;
    }
    return rows;
}

// A name with no resource behind it gives a null image rather than an error, so callers notice it
// through the size or pixels they compare.
QImage glyphResource(const QString& name) {
    return QImage(QStringLiteral(":/glyphs/%1.bmp").arg(name));
}

}  // namespace

class GlyphTest : public QObject {
    Q_OBJECT

private slots:
    void glyphPart_data() {
        QTest::addColumn<QStringList>("bitmap");
        QTest::addColumn<int>("numGlyphs");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("part");
        // Four columns in two parts of two. Part 0 is "Ro" over "oR" and part 1 is "Go" over "oB";
        // the corner colour 'o' turns transparent in both, which leaves "R.", ".R" and "G.", ".B".
        const QStringList twoGlyphs = {"RoGo", "oRoB"};
        QTest::newRow("left of two") << twoGlyphs << 2 << 0 << QStringList{"R.", ".R"};
        QTest::newRow("right of two") << twoGlyphs << 2 << 1 << QStringList{"G.", ".B"};
        // The bottom-left pixel is red here, so both reds of the lower row vanish while the olive
        // column stays.
        QTest::newRow("the bottom-left colour, not olive, is transparent")
            << QStringList{"BoK", "RoR"} << 1 << 0 << QStringList{"BoK", ".o."};
        QTest::newRow("last of three")
            << QStringList{"RGB", "oGo"} << 3 << 2 << QStringList{"B", "."};
        // Five columns in two parts give a width of 5 / 2 = 2, so part 1 covers columns 2 and 3
        // and the last column, 'K', belongs to no part.
        QTest::newRow("a remainder column is unused")
            << QStringList{"RGBWK", "oooWK"} << 2 << 1 << QStringList{"BW", ".W"};
    }

    void glyphPart() {
        QFETCH(QStringList, bitmap);
        QFETCH(int, numGlyphs);
        QFETCH(int, index);
        QFETCH(QStringList, part);
        QCOMPARE(describe(vcl::GlyphPart(picture(bitmap), numGlyphs, index)), part);
    }

    void glyphPartRefuses_data() {
        QTest::addColumn<QImage>("bitmap");
        QTest::addColumn<int>("numGlyphs");
        QTest::addColumn<int>("index");
        const QImage bitmap = picture({"RoGo", "oRoB"});
        QTest::newRow("null bitmap") << QImage() << 2 << 0;
        QTest::newRow("no glyphs") << bitmap << 0 << 0;
        QTest::newRow("negative index") << bitmap << 2 << -1;
        QTest::newRow("index past the last") << bitmap << 2 << 2;
        // Four columns in five parts give an integer width of 4 / 5 = 0, so there is nothing to
        // cut out.
        QTest::newRow("parts narrower than a pixel") << bitmap << 5 << 0;
    }

    void glyphPartRefuses() {
        QFETCH(QImage, bitmap);
        QFETCH(int, numGlyphs);
        QFETCH(int, index);
        QVERIFY(vcl::GlyphPart(bitmap, numGlyphs, index).isNull());
    }

    void programCarriesEachGlyph_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"BtnExit", "BtnCopy", "BtnHints", "BtnSorted", "BtnFont", "BtnHelp"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    // Qt reads the 4-bit bitmap, and the up glyph shows everything but the olive background.
    void programCarriesEachGlyph() {
        QFETCH(QString, name);
        QFile resource(QStringLiteral(":/glyphs/%1.bmp").arg(name));
        // The macro must expand to a string literal, because it is joined to the text after it at
        // compile time. The directory has to exist when the test runs, as the embedded bytes are
        // compared with the file on disk.
        QFile source(QStringLiteral(TARVIK_GLYPH_DIR "/%1.bmp").arg(name));
        QVERIFY(resource.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        QCOMPARE(resource.readAll(), source.readAll());

        const QImage bitmap = glyphResource(name);
        QCOMPARE(bitmap.size(), QSize(32, 16));
        // Part 0 starts at column 0, so the loops below can use the same x and y for the part and
        // for the whole bitmap.
        const QImage up = vcl::GlyphPart(bitmap, 2, 0).toImage();
        QCOMPARE(up.size(), QSize(16, 16));
        int shown = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool background = bitmap.pixel(x, y) == qRgb(128, 128, 0);
                QCOMPARE(qAlpha(up.pixel(x, y)), background ? 0 : 255);
                if (!background) {
                    QCOMPARE(up.pixel(x, y), bitmap.pixel(x, y));
                    ++shown;
                }
            }
        }
        // A bitmap filled with background alone would pass every comparison in the loops; this
        // demands at least one visible pixel.
        QVERIFY(shown > 0);
    }

    void iconDrawsItsGlyphUnblurred_data() {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::addColumn<QIcon::State>("state");
        QTest::addColumn<int>("part");
        // The last column is the part expected. Only the Disabled mode selects part 1; On or Off
        // makes no difference in either case, and neither do Active and Selected.
        QTest::newRow("up") << 1 << QIcon::Normal << QIcon::Off << 0;
        QTest::newRow("up at ratio 2") << 2 << QIcon::Normal << QIcon::Off << 0;
        QTest::newRow("down at ratio 2") << 2 << QIcon::Normal << QIcon::On << 0;
        QTest::newRow("hovered at ratio 2") << 2 << QIcon::Active << QIcon::Off << 0;
        QTest::newRow("selected at ratio 3") << 3 << QIcon::Selected << QIcon::On << 0;
        QTest::newRow("disabled") << 1 << QIcon::Disabled << QIcon::Off << 1;
        QTest::newRow("disabled and down at ratio 2") << 2 << QIcon::Disabled << QIcon::On << 1;
    }

    // Each glyph pixel becomes a ratio x ratio block of the same colour: no smoothing, and no
    // greyed or tinted copy of the style's own.
    void iconDrawsItsGlyphUnblurred() {
        QFETCH(int, ratio);
        QFETCH(QIcon::Mode, mode);
        QFETCH(QIcon::State, state);
        QFETCH(int, part);
        const QImage bitmap = glyphResource(QStringLiteral("BtnHints"));
        const QImage glyph = vcl::GlyphPart(bitmap, 2, part).toImage();
        // The size is in logical pixels and the ratio is passed separately, so a ratio of 3 must
        // yield a 48 x 48 pixmap that still measures 16 x 16 in the layout.
        const QPixmap drawn = vcl::GlyphIcon(bitmap, 2).pixmap(QSize(16, 16), ratio, mode, state);
        QCOMPARE(drawn.devicePixelRatio(), qreal(ratio));
        const QImage image = drawn.toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(16, 16) * ratio);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Integer division maps each block back to its source pixel: at ratio 2, x = 0 and
                // 1 read column 0, and x = 30 and 31 read column 15.
                const QRgb expected = glyph.pixel(x / ratio, y / ratio);
                const QRgb actual = image.pixel(x, y);
                QCOMPARE(qAlpha(actual), qAlpha(expected));
                // Colours are compared for visible pixels only, since the colour stored under zero
                // alpha has no meaning and may differ after painting.
                if (qAlpha(expected) != 0) {
                    QCOMPARE(actual, expected);
                }
            }
        }
    }

    void iconOfNoBitmapIsNull() { QVERIFY(vcl::GlyphIcon(QImage(), 2).isNull()); }
};

TARVIK_FORM_TEST_MAIN(GlyphTest)

#include "tst_glyph.moc"
