#include "vcl/Glyph.h"

#include <QBitmap>

namespace vcl {
namespace {

constexpr int kScales[] = {1, 2, 3};

// part enlarged by whole pixels, tagged so that it draws at part's own size on the screen.
QPixmap enlarged(const QPixmap& part, int scale) {
    QPixmap pixmap =
        part.scaled(part.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

}  // namespace

QPixmap GlyphPart(const QImage& bitmap, int numGlyphs, int index) {
    // The width test keeps each part at least one pixel wide.
    if (bitmap.isNull() || numGlyphs < 1 || index < 0 || index >= numGlyphs ||
        bitmap.width() < numGlyphs) {
        return {};
    }
    // A remainder is dropped: 35 pixels for 2 glyphs give parts of 17.
    const int width = bitmap.width() / numGlyphs;
    // The bottom left pixel of the whole bitmap sets the background for every part.
    const QColor transparent = bitmap.pixelColor(0, bitmap.height() - 1);
    QPixmap pixmap = QPixmap::fromImage(bitmap.copy(index * width, 0, width, bitmap.height()));
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    return pixmap;
}

QIcon GlyphIcon(const QImage& bitmap, int numGlyphs) {
    const QPixmap up = GlyphPart(bitmap, numGlyphs, 0);
    const QPixmap disabled = numGlyphs > 1 ? GlyphPart(bitmap, numGlyphs, 1) : up;
    QIcon icon;
    if (up.isNull()) {
        return icon;
    }
    // Every mode is given, so that the style generates none (a greyed or tinted copy).
    for (int scale : kScales) {
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
                icon.addPixmap(enlarged(up, scale), mode, state);
            }
            icon.addPixmap(enlarged(disabled, scale), QIcon::Disabled, state);
        }
    }
    return icon;
}

}  // namespace vcl
