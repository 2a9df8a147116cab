/*
 * A flat-picture tool button that can act alone or as one of a group where pressing one releases
 * the others. Any change of glyph or glyph count rebuilds the whole icon through updatePictures.
 * Clicks pass through nextCheckState, which may refuse a release, and each resulting change of
 * state reaches checkStateSet, which raises the siblings.
 */
#include "vcl/TSpeedButton.h"

#include "vcl/Forms.h"

#include <QBitmap>
#include <QEvent>
#include <QIcon>
#include <QImage>

namespace vcl {
namespace {

constexpr int kMaxGlyphs = 4;
// A picture is drawn at whole multiples of its pixels, never smoothed, at these scale factors.
constexpr int kPictureScales[] = {1, 2, 3};

// Part index of count equal-width parts of glyph, its background colour transparent.
QPixmap glyphPart(const QPixmap& glyph, int count, int index) {
    // A picture 32 wide with 2 parts gives 16 each, part 1 starting at x = 16. The bottom left
    // pixel of the whole picture sets the transparent colour for every part.
    const int width = glyph.width() / count;
    const QImage image = glyph.toImage();
    const QColor background = image.pixelColor(0, image.height() - 1);
    QPixmap part = QPixmap::fromImage(image.copy(index * width, 0, width, image.height()));
    part.setMask(part.createMaskFromColor(background));
    return part;
}

void addScaled(QIcon& icon, const QPixmap& part, QIcon::Mode mode) {
    for (int scale : kPictureScales) {
        QPixmap scaled =
            part.scaled(part.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // A 16 pixel part at scale 2 has 32 pixels but still measures 16 on the screen.
        scaled.setDevicePixelRatio(scale);
        icon.addPixmap(scaled, mode, QIcon::Off);
        icon.addPixmap(scaled, mode, QIcon::On);
    }
}

}  // namespace

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TSpeedButton::SetGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    updatePictures();
}

void TSpeedButton::SetNumGlyphs(int count) {
    if (count >= 1 && count <= kMaxGlyphs) {
        numGlyphs_ = count;
        updatePictures();
    }
}

void TSpeedButton::updatePictures() {
    if (glyph_.isNull()) {
        setIcon({});
        return;
    }
    // All four modes are filled, so Qt does not derive a greyed or tinted picture itself. Without
    // a second part, the disabled button shows the first.
    QIcon icon;
    const QPixmap up = glyphPart(glyph_, numGlyphs_, 0);
    const QPixmap disabled = numGlyphs_ > 1 ? glyphPart(glyph_, numGlyphs_, 1) : up;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
        addScaled(icon, up, mode);
    }
    addScaled(icon, disabled, QIcon::Disabled);
    setIcon(icon);
    setIconSize(up.size());
}

// Index 0 makes a plain push button; any other makes a two-state one.
void TSpeedButton::SetGroupIndex(int index) {
    groupIndex_ = index;
    setCheckable(index != 0);
}

// Goes past the check in nextCheckState, so code can release the last pressed button of a group
// even if a click cannot.
void TSpeedButton::SetDown(bool down) {
    if (isCheckable()) {
        setChecked(down);
    }
}

void TSpeedButton::SetHint(const QString& hint) {
    setToolTip(hint);
    setAccessibleName(hint);
}

bool TSpeedButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !HintsShownFor(*this)) {
        // Returning true keeps QToolButton from showing the tooltip.
        event->ignore();
        return true;
    }
    return QToolButton::event(event);
}

void TSpeedButton::nextCheckState() {
    if (allowAllUp_ || !isChecked()) {
        QToolButton::nextCheckState();
    }
}

void TSpeedButton::checkStateSet() {
    QToolButton::checkStateSet();
    if (isChecked()) {
        raiseGroupSiblings();
    }
}

// Only direct children of the same parent count as a group. Unchecking a sibling runs its
// checkStateSet too, but that stops there because the sibling is no longer checked.
void TSpeedButton::raiseGroupSiblings() {
    if (parent() == nullptr) {
        return;
    }
    for (auto* sibling : parent()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this && sibling->groupIndex_ == groupIndex_) {
            sibling->setChecked(false);
        }
    }
}

}  // namespace vcl
