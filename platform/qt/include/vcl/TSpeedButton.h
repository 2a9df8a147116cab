#pragma once

#include <QPixmap>
#include <QToolButton>

namespace vcl {

// A toolbar button showing a picture, raised, that never takes the keyboard focus and acts
// only when the left mouse button is pressed and released over it. With GroupIndex 0 it is a
// push button. With another GroupIndex it is a two-state button: a click first flips Down,
// then the button reports the click; a down button raises the others of its GroupIndex on the
// same parent, and with AllowAllUp false a click cannot raise it. Its Hint is its tooltip and
// its accessible name; the tooltip shows only while the form's ShowHint is on.
// Whatever the style, it is drawn as a classic bevel in its palette's Light, Midlight, Dark and
// Shadow colours around a Button face: raised while up, sunken while pressed or down, its face
// checkered with Light while down, and its glyph one pixel down and to the right while sunken.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    // NumGlyphs pictures of equal width side by side: the first shows while the button is up,
    // pressed or down, the second, if there is one, while it is disabled. Pixels of the colour
    // of the bottom-left pixel are transparent.
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);
    int NumGlyphs() const { return numGlyphs_; }
    // 1 to 4; other values are ignored.
    void SetNumGlyphs(int count);

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }

    // Pressed in. Only a button with a GroupIndex can be down; setting it elsewhere does nothing.
    bool Down() const { return isChecked(); }
    void SetDown(bool down);

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    void checkStateSet() override;

private:
    void updatePictures();
    void raiseGroupSiblings();

    QPixmap glyph_;
    int numGlyphs_ = 1;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
};

}  // namespace vcl
