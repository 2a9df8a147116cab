/*
 * Cuts a strip of equal-width pictures into parts and wraps the first two in an icon that scales
 * them on demand. GlyphIcon gets its parts from GlyphPart and hands them to the engine, whose
 * paint asks pixmap for the size in device pixels.
 */
#include "vcl/Glyph.h"

#include <QBitmap>
#include <QIconEngine>
#include <QPainter>

#include <utility>

namespace vcl {
namespace {

// Draws a glyph at whatever size and pixel density is asked for by enlarging it pixel by pixel
// (nearest neighbour), when it is asked for: nothing is scaled before a button is painted.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QPixmap up, QPixmap disabled)
        : up_(std::move(up)), disabled_(std::move(disabled)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // Only the disabled mode has its own picture; active and selected look like normal.
        const QPixmap& part = mode == QIcon::Disabled ? disabled_ : up_;
        return size == part.size()
                   ? part
                   : part.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        // A 16 by 16 rectangle at ratio 1.5 needs 24 by 24 pixels, and tagging the result with 1.5
        // makes it cover 16 by 16 again.
        QPixmap drawn = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new GlyphIconEngine(up_, disabled_); }
    bool isNull() override { return up_.isNull(); }

private:
    QPixmap up_;
    QPixmap disabled_;
};

}  // namespace

QPixmap GlyphPart(const QImage& bitmap, int numGlyphs, int index) {
    if (bitmap.isNull() || numGlyphs < 1 || index < 0 || index >= numGlyphs ||
        bitmap.width() < numGlyphs) {
        return {};
    }
    // Pixels left over by the division are dropped: 33 wide with 2 parts gives 16 each.
    const int width = bitmap.width() / numGlyphs;
    // Read from the whole strip, so all parts share one transparent colour.
    const QColor transparent = bitmap.pixelColor(0, bitmap.height() - 1);
    QPixmap pixmap = QPixmap::fromImage(bitmap.copy(index * width, 0, width, bitmap.height()));
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    return pixmap;
}

QIcon GlyphIcon(const QImage& bitmap, int numGlyphs) {
    const QPixmap up = GlyphPart(bitmap, numGlyphs, 0);
    if (up.isNull()) {
        return {};
    }
    const QPixmap disabled = numGlyphs > 1 ? GlyphPart(bitmap, numGlyphs, 1) : up;
    // The icon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(up, disabled));
}

}  // namespace vcl
