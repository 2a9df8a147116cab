#pragma once

#include "vcl/TFont.h"

#include <QFlags>
#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace vcl {

enum class TFontDialogOption {
    fdEffects = 0x1,      // strike-out, underline and text colour are offered
    fdApplyButton = 0x2,  // the dialog has an Apply button
};
Q_DECLARE_FLAGS(TFontDialogOptions, TFontDialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontDialogOptions)

class FontDialogSession;

// The font chooser component. Its Font is the master copy of the font it edits; the form that
// owns it copies that font wherever it is shown. The defaults are the main window's settings.
class TFontDialog : public QObject {
    Q_OBJECT
public:
    // owner creates and owns the component; the dialog is modal to it.
    explicit TFontDialog(QWidget* owner);

    TFont Font;
    // Bounds of the sizes offered and accepted, in points; 0 leaves that side unbounded.
    int MinFontSize = 0;
    int MaxFontSize = 0;
    TFontDialogOptions Options = {TFontDialogOption::fdEffects, TFontDialogOption::fdApplyButton};

    // Runs the dialog modally, opened on Font, and returns true when it ends with OK, which makes
    // Font the font chosen. Cancel, Esc and the close box return false and change nothing more:
    // what Apply did stays in Font. A handler set with SetFontDialogHandler answers instead.
    bool Execute();

signals:
    // Each press of Apply, once Font holds the font chosen at that moment; the dialog stays open.
    void Apply();

private:
    friend class FontDialogSession;
    void TakeApplied(const TFont& font);
};

// The font dialog as a handler sees it while it stands in for the real one.
class FontDialogSession {
public:
    // The dialog's Font: the font it opened on, or the one applied last.
    const TFont& Font() const { return dialog_.Font; }
    // What a press of Apply does with font chosen: Font becomes font, then Apply() is emitted.
    // Throws vcl::Exception when the dialog's options have no Apply button.
    void Apply(const TFont& font);
    // Ends with OK and font chosen; returns true, the handler's answer for OK.
    bool Ok(const TFont& font);
    // Ends with Cancel; returns false, the handler's answer for Cancel.
    bool Cancel() { return false; }

private:
    friend class TFontDialog;
    explicit FontDialogSession(TFontDialog& dialog) : dialog_(dialog) {}

    TFontDialog& dialog_;
    std::optional<TFont> chosen_;
};

// Answers a dialog instead of showing it: true for OK, false for Cancel. An answer of true
// without a call of Ok leaves Font as it is.
using FontDialogHandler = std::function<bool(FontDialogSession&)>;

// Routes every TFontDialog::Execute to handler until it is reset with an empty handler, which
// restores the real dialog. Tests answer font dialogs with it.
void SetFontDialogHandler(FontDialogHandler handler);

}  // namespace vcl
