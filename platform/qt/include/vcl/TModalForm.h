#pragma once

#include <QDialog>
#include <QMargins>

#include <optional>

namespace vcl {

// A dialog form with a fixed frame, shown modally: the first showing is centred on the screen
// and later ones come up where the last was left; a button ends a showing through accept()
// (result 1) and the close box with result 2; Esc does nothing, as such a form has no cancel
// button. The form's font height is a logical font height in pixels (FontHeight, see
// vcl::WithHeight), so that a form definition can hold it.
class TModalForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int FontHeight READ FontHeight WRITE SetFontHeight)
public:
    explicit TModalForm(QWidget* parent = nullptr);

    // Shows the form modally and returns the result that ended the showing: mrOk (1) or
    // mrCancel (2); 0 when the application quits while it is shown.
    int ShowModal();

    // The height last set, as vcl::WithHeight takes it; 0 (the font left as it is) by default.
    // A later setFont() replaces it, so a form definition sets the font first.
    int FontHeight() const { return fontHeight_; }
    void SetFontHeight(int height);

    // The close box: ends the showing with mrCancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int fontHeight_ = 0;
    bool placed_ = false;
    // Set while the first showing waits for its first paint; holds the frame it was centred with.
    std::optional<QMargins> expectedFrame_;
};

}  // namespace vcl
