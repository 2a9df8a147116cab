#pragma once

#include <QLabel>

namespace vcl {

// A line of text that reports clicks, for the About box's lines and links. Its font's height is
// a logical font height in pixels (FontHeight, see vcl::WithHeight), so that a form definition
// can hold it.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int FontHeight READ FontHeight WRITE SetFontHeight)
public:
    explicit TLabel(QWidget* parent = nullptr);

    // The height last set, as vcl::WithHeight takes it; 0 (the font left as it is) by default.
    // A later setFont() replaces it, so a form definition sets the font first.
    int FontHeight() const { return fontHeight_; }
    void SetFontHeight(int height);

    // Whether anything is connected to Click. Only such a label offers screen readers a press
    // action, and it is presented to them as a link.
    bool IsClickable() const;

signals:
    // The left button pressed over the label and released over it again. The second click of a
    // double-click does not count; the accessible press action does.
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int fontHeight_ = 0;
    bool pressed_ = false;
};

}  // namespace vcl
