/*
 * Lets the user choose a font, either through an installed handler, which is given a session on
 * the dialog, or, with none installed, through a modal FontChooser. On both routes an applied font
 * passes through TakeApplied while the choice is still open, and the final font is stored only
 * when the run succeeds.
 */
#include "vcl/TFontDialog.h"

#include "FontChooser.h"
#include "vcl/Exception.h"

#include <QWidget>

#include <utility>

namespace vcl {
namespace {

FontDialogHandler& installedHandler() {
    static FontDialogHandler handler;
    return handler;
}

}  // namespace

TFontDialog::TFontDialog(QWidget* owner) : QObject(owner) {}

bool TFontDialog::Execute() {
    // A copy, so that a handler may replace itself.
    if (const FontDialogHandler handler = installedHandler()) {
        FontDialogSession session(*this);
        const bool ok = handler(session);
        // A handler that returns true without having called Ok leaves Font as it was.
        if (ok && session.chosen_) {
            Font = *session.chosen_;
        }
        return ok;
    }
    FontChooser chooser(*this, qobject_cast<QWidget*>(parent()));
    connect(&chooser, &FontChooser::Applied, this, &TFontDialog::TakeApplied);
    if (chooser.exec() != QDialog::Accepted) {
        return false;
    }
    Font = chooser.ChosenFont();
    return true;
}

void TFontDialog::TakeApplied(const TFont& font) {
    // Stored before the signal, so that a slot reads the new font; a later cancel keeps it.
    Font = font;
    emit Apply();
}

void FontDialogSession::Apply(const TFont& font) {
    if (!dialog_.Options.testFlag(TFontDialogOption::fdApplyButton)) {
        throw Exception("The font dialog has no Apply button");
    }
    dialog_.TakeApplied(font);
}

bool FontDialogSession::Ok(const TFont& font) {
    chosen_ = font;
    return true;
}

void SetFontDialogHandler(FontDialogHandler handler) {
    installedHandler() = std::move(handler);
}

}  // namespace vcl
