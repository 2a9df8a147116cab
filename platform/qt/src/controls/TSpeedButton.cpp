#include "vcl/TSpeedButton.h"

#include "vcl/Forms.h"
#include "vcl/Glyph.h"

#include <QEvent>

namespace vcl {
namespace {

constexpr int kMaxGlyphs = 4;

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
