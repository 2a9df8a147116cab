#include "vcl/TSpeedButton.h"

#include "vcl/Forms.h"
#include "vcl/Glyph.h"

#include <qdrawutil.h>
#include <QEvent>
#include <QPainter>

namespace vcl {
namespace {

constexpr int kMaxGlyphs = 4;

// Some palettes give their shadow as a translucent black meant for overlays; a bevel line drawn
// in it would all but vanish into the face, so the bevel takes each of its colours opaque.
QPalette opaqueBevel(QPalette palette) {
    for (const auto role : {QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Dark,
                            QPalette::Shadow}) {
        QColor colour = palette.color(role);
        colour.setAlpha(255);
        palette.setColor(role, colour);
    }
    return palette;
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

// The form definition sets Glyph and NumGlyphs one after the other; the pictures are cut once,
// when the button is first polished for showing, and again only for a later change.
void TSpeedButton::updatePictures() {
    if (!testAttribute(Qt::WA_WState_Polished)) {
        return;
    }
    const QImage bitmap = glyph_.toImage();
    setIcon(GlyphIcon(bitmap, numGlyphs_));
    if (!bitmap.isNull()) {
        setIconSize(QSize(bitmap.width() / numGlyphs_, bitmap.height()));
    }
}

void TSpeedButton::SetGroupIndex(int index) {
    groupIndex_ = index;
    setCheckable(index != 0);
}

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
        event->ignore();
        return true;
    }
    const bool handled = QToolButton::event(event);
    if (event->type() == QEvent::Polish) {
        updatePictures();
    }
    return handled;
}

// The style's own tool button is not used: dark palettes make its pressed shade all but
// invisible, while the bevel turns over from light-above to light-below in any palette.
void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // isDown() is the mouse press; Down() is the two-state button's pressed-in state.
    const bool sunken = isDown() || Down();
    const QPalette colours = opaqueBevel(palette());
    const QBrush face = colours.brush(QPalette::Button);
    qDrawWinPanel(&painter, rect(), colours, sunken, &face);
    if (Down() && !isDown()) {
        painter.fillRect(rect().adjusted(2, 2, -2, -2),
                         QBrush(colours.color(QPalette::Light), Qt::Dense4Pattern));
    }
    QRect glyph(QPoint(), iconSize());
    glyph.moveCenter(rect().center());
    if (sunken) {
        glyph.translate(1, 1);
    }
    icon().paint(&painter, glyph, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled,
                 Down() ? QIcon::On : QIcon::Off);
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
