#pragma once

#include "FontSelection.h"
#include "vcl/TFont.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vcl {

class TFontDialog;

// The font dialog the component runs: face, style (bold, italic) and size, with strike-out,
// underline and colour under fdEffects and an Apply button under fdApplyButton, and a sample
// that shows it all. Sizes are points at the font's PixelsPerInch. The same dialog on every
// platform, since native ones lack Apply or colour.
class FontChooser : public QDialog {
    Q_OBJECT
public:
    // Opened on component's Font, with its size bounds and options.
    FontChooser(const TFontDialog& component, QWidget* parent);

    // The opening font with what the user has changed in the controls so far. While the size box
    // holds no acceptable size, the size is the one the dialog opened with.
    TFont ChosenFont() const;

signals:
    // Apply was pressed; font is ChosenFont() at that moment.
    void Applied(const TFont& font);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* createFaceColumn();
    QLayout* createStyleColumn();
    QLayout* createSizeColumn();
    QGroupBox* createEffects();
    QGroupBox* createSample();
    QDialogButtonBox* createButtons(bool withApply);
    void layOut(bool withEffects, bool withApply);
    void showOpeningFont();
    void connectControls();

    void faceHighlighted();
    void styleHighlighted();
    void sizeTyped();
    void sizeHighlighted();
    void fillSizeList();
    void selectListedSize();
    void showChoice();

    FontSelection selection() const;
    bool sizeAccepted() const;

    const TFont opening_;
    const FontSelection opened_;
    const int minSize_;
    const int maxSize_;

    QLineEdit* faceEdit_ = nullptr;
    QListWidget* faceList_ = nullptr;
    QLineEdit* styleEdit_ = nullptr;
    QListWidget* styleList_ = nullptr;
    QLineEdit* sizeEdit_ = nullptr;
    QListWidget* sizeList_ = nullptr;
    QCheckBox* strikeOutBox_ = nullptr;
    QCheckBox* underlineBox_ = nullptr;
    QComboBox* colorBox_ = nullptr;
    QLabel* sample_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
};

}  // namespace vcl
