/*
 * Builds and runs the font dialog around one rule: the edits, check boxes and colour box hold the
 * choice, while the lists write into the edits when a row is highlighted. The constructor creates
 * the controls, fills them from the opening font and connects them last. From then on a change by
 * the user ends in showChoice(), which gathers the controls through ChosenFont() and brings the
 * sample and the buttons up to date. The opening font and its selection stay constant, as the base
 * against which changes are measured.
 */
#include "FontChooser.h"

#include "FocusFrameDelegate.h"
#include "FontColors.h"
#include "vcl/Graphics.h"
#include "vcl/TFontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vcl {
namespace {

// The upper bound of the size box when the component sets none: three digits.
constexpr int kLargestPointSize = 999;

// By row: bit 0 is italic, bit 1 bold.
const QStringList kStyleNames = {"Regular", "Italic", "Bold", "Bold Italic"};

const QString kSampleText = QStringLiteral("AaBbYyZz");

// A family the database lists once per foundry ("Name [foundry]") is one face to a TFont.
QString withoutFoundry(const QString& family) {
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    return bracket < 0 ? family : family.left(bracket);
}

// Families a TFont can name: a longer name would be cut and name another font.
QStringList listedFaces() {
    QStringList faces;
    for (const QString& family : QFontDatabase::families()) {
        const QString face = withoutFoundry(family);
        // The private test needs the name as the database gives it, foundry included. The length
        // is counted in UTF-8 bytes, not characters, so an "é" takes two.
        if (!QFontDatabase::isPrivateFamily(family) &&
            face.toUtf8().size() <= qsizetype(TFont::kMaxNameBytes)) {
            faces << face;
        }
    }
    // Cutting off the foundries can leave the same face several times over.
    faces.removeDuplicates();
    return faces;
}

// The listed family font names, or else the one the system shows for it.
QListWidgetItem* listedFaceOf(const QListWidget& list, const TFont& font) {
    // The font's own name is tried first, and the match ignores case, so "courier" finds
    // "Courier". Null means that neither name is listed; the list then opens without a highlighted
    // row.
    for (const QString& face :
         {QString::fromStdString(font.Name()), QFontInfo(ToQFont(font)).family()}) {
        const QList<QListWidgetItem*> found = list.findItems(face, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            return found.first();
        }
    }
    return nullptr;
}

// Null when no row is selected, in which case the slots leave the edits as they are.
QListWidgetItem* selectedItem(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QLineEdit* createReadOnlyEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // Keeps the edit out of the Tab order; its text changes through the list beside it.
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// A list of choices: Ctrl with a click or with Space, which would take the highlighted item's
// selection back, leaves it as it is.
class ChoiceList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        const QItemSelectionModel::SelectionFlags command =
            QListWidget::selectionCommand(index, event);
        // If the selection were taken back, the list would show no choice while the edit beside it
        // still held the old one.
        return command.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate
                                                               : command;
    }
};

QListWidget* createList(QWidget* parent, const QString& name, int chars, int rows) {
    auto* list = new ChoiceList(parent);
    list->setObjectName(name);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A view does not own its delegate, so the list is made its parent.
    list->setItemDelegate(new FocusFrameDelegate(list));
    const QFontMetrics metrics(list->font());
    const int frame = 2 * list->frameWidth();
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The height is worked out from the font, since the list has no items to measure yet. A font
    // 16 pixels high gives rows of 16 + 2 + 2 * 1 = 20, so 8 rows take 160 pixels plus the frame.
    const int row = metrics.height() + 2 + 2 * FocusFrameDelegate::kFrameMargin;
    list->setFixedSize(metrics.averageCharWidth() * chars + scrollBar + frame, row * rows + frame);
    return list;
}

// The buddy takes the focus when the caption's shortcut is pressed. It is the list for face and
// style, whose edits accept no focus, and the edit for the size, which can be typed.
QVBoxLayout* createColumn(const QString& caption, QLineEdit* edit, QListWidget* list,
                          QWidget* buddy) {
    auto* label = new QLabel(caption, list->parentWidget());
    label->setBuddy(buddy);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    column->addWidget(edit);
    column->addWidget(list);
    return column;
}

QIcon swatch(const QColor& color, const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(color);
    // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's width and
    // height. For a 16 by 16 icon the rectangle is 15 by 11 from row 2, so rows 2 to 13 are
    // painted and two rows stay clear above and below.
    painter.drawRect(QRect(QPoint(0, 2), size - QSize(1, 5)));
    return QIcon(pixmap);
}

}  // namespace

// A size bound of 0 or less counts as not set. A maximum that is set below the minimum is raised
// to it, so 20 and 10 allow just 20. minSize_ must stay declared before maxSize_, whose initial
// value reads it.
FontChooser::FontChooser(const TFontDialog& component, QWidget* parent)
    : QDialog(parent),
      opening_(component.Font),
      opened_(SelectionOf(component.Font)),
      minSize_(component.MinFontSize > 0 ? component.MinFontSize : 1),
      maxSize_(component.MaxFontSize > 0 ? std::max(component.MaxFontSize, minSize_)
                                         : kLargestPointSize) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Font"));
    layOut(component.Options.testFlag(TFontDialogOption::fdEffects),
           component.Options.testFlag(TFontDialogOption::fdApplyButton));
    // Filling comes before connecting, so that setting up the controls runs none of the slots;
    // showChoice() is then called once by hand to set the sample and the buttons.
    showOpeningFont();
    connectControls();
    showChoice();
}

// Starts from opening_ on each call, not from an earlier result, so a face or size that is changed
// and then changed back leaves no trace in the font.
TFont FontChooser::ChosenFont() const {
    return ApplySelection(opening_, opened_, selection());
}

void FontChooser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    for (QListWidget* list : {faceList_, styleList_, sizeList_}) {
        // There may be no current item: the opening face may not be listed, or the size may be one
        // the list does not offer.
        if (list->currentItem()) {
            list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
        }
    }
}

QLayout* FontChooser::createFaceColumn() {
    faceEdit_ = createReadOnlyEdit(this, QStringLiteral("FaceEdit"));
    faceList_ = createList(this, QStringLiteral("FaceList"), 28, 8);
    faceList_->addItems(listedFaces());
    return createColumn(QStringLiteral("&Font:"), faceEdit_, faceList_, faceList_);
}

QLayout* FontChooser::createStyleColumn() {
    styleEdit_ = createReadOnlyEdit(this, QStringLiteral("StyleEdit"));
    styleList_ = createList(this, QStringLiteral("StyleList"), 14, 8);
    // The order of the rows carries meaning: showOpeningFont() computes the row from bold and
    // italic, and selection() gets both back from the name's position.
    styleList_->addItems(kStyleNames);
    return createColumn(QStringLiteral("Font st&yle:"), styleEdit_, styleList_, styleList_);
}

QLayout* FontChooser::createSizeColumn() {
    sizeEdit_ = new QLineEdit(this);
    sizeEdit_->setObjectName(QStringLiteral("SizeEdit"));
    // The validator restrains typing but not setText(), so an opening size outside the bounds can
    // still be shown. Unfinished input also gets through, such as an empty box, or 1 where the
    // bounds are 8 to 72; sizeAccepted() decides on those.
    sizeEdit_->setValidator(new QIntValidator(minSize_, maxSize_, sizeEdit_));
    // The list stays empty here, as its sizes depend on the face; showOpeningFont() fills it.
    sizeList_ = createList(this, QStringLiteral("SizeList"), 5, 8);
    return createColumn(QStringLiteral("&Size:"), sizeEdit_, sizeList_, sizeEdit_);
}

QGroupBox* FontChooser::createEffects() {
    auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
    strikeOutBox_ = new QCheckBox(QStringLiteral("Stri&keout"), effects);
    strikeOutBox_->setObjectName(QStringLiteral("StrikeOutBox"));
    underlineBox_ = new QCheckBox(QStringLiteral("&Underline"), effects);
    underlineBox_->setObjectName(QStringLiteral("UnderlineBox"));
    colorBox_ = new QComboBox(effects);
    colorBox_->setObjectName(QStringLiteral("ColorBox"));
    // Each entry carries its TColor as item data, by which showOpeningFont() finds the opening
    // colour and from which selection() reads the choice. The opening colour is among the choices
    // even if it is not a standard one.
    for (const ColorChoice& choice : ColorChoicesFor(opened_.color)) {
        colorBox_->addItem(swatch(ToQColor(choice.color, palette()), colorBox_->iconSize()),
                           choice.name, choice.color);
    }
    auto* colorLabel = new QLabel(QStringLiteral("&Color:"), effects);
    colorLabel->setBuddy(colorBox_);

    auto* layout = new QVBoxLayout(effects);
    layout->addWidget(strikeOutBox_);
    layout->addWidget(underlineBox_);
    layout->addSpacing(4);
    layout->addWidget(colorLabel);
    layout->addWidget(colorBox_);
    layout->addStretch();
    return effects;
}

QGroupBox* FontChooser::createSample() {
    auto* sample = new QGroupBox(QStringLiteral("Sample"), this);
    sample_ = new QLabel(kSampleText, sample);
    sample_->setObjectName(QStringLiteral("SampleText"));
    sample_->setAlignment(Qt::AlignCenter);
    // A large size is clipped instead of growing the dialog.
    sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // With its size hint ignored the label would ask for no height of its own, so it gets room for
    // three lines of the dialog's font.
    sample_->setMinimumHeight(3 * fontMetrics().height());
    auto* layout = new QVBoxLayout(sample);
    layout->addWidget(sample_);
    return sample;
}

QDialogButtonBox* FontChooser::createButtons(bool withApply) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    okButton_->setText(QStringLiteral("OK"));
    okButton_->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    // Without Apply the pointer stays null, which connectControls() and showChoice() test for.
    if (withApply) {
        applyButton_ = buttons->addButton(QDialogButtonBox::Apply);
        applyButton_->setText(QStringLiteral("&Apply"));
    }
    // Some desktop themes give standard buttons icons; these buttons show their captions alone.
    for (QAbstractButton* button : buttons->buttons()) {
        button->setIcon(QIcon());
    }
    return buttons;
}

// Built in Tab order: the three columns, the effects, then the buttons.
void FontChooser::layOut(bool withEffects, bool withApply) {
    auto* grid = new QGridLayout(this);
    // Ties the dialog to the size its layout asks for, so the user can't resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setVerticalSpacing(10);
    grid->addLayout(createFaceColumn(), 0, 0);
    grid->addLayout(createStyleColumn(), 0, 1);
    grid->addLayout(createSizeColumn(), 0, 2);
    // Without effects their controls still hold the opening font's, and the sample takes the row.
    QGroupBox* effects = createEffects();
    // A child outside the layout would otherwise appear in the dialog's top left corner, so
    // without effects the box must be hidden explicitly.
    effects->setVisible(withEffects);
    if (withEffects) {
        grid->addWidget(effects, 1, 0);
    }
    grid->addWidget(createSample(), 1, withEffects ? 1 : 0, 1, withEffects ? 2 : 3);
    QDialogButtonBox* buttons = createButtons(withApply);
    grid->addWidget(buttons, 2, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FontChooser::showOpeningFont() {
    // Shows the font's own name even where the list highlights a substitute or nothing.
    // selection() reads this edit, so an untouched face keeps its name.
    faceEdit_->setText(opened_.face);
    faceList_->setCurrentItem(listedFaceOf(*faceList_, opening_));
    // Bold italic gives row 2 + 1 = 3, and a plain font row 0.
    styleList_->setCurrentRow((opened_.bold ? 2 : 0) + (opened_.italic ? 1 : 0));
    styleEdit_->setText(styleList_->currentItem()->text());
    sizeEdit_->setText(QString::number(opened_.points));
    // Needs the face selected and the size text set first: it reads the one to find the sizes and
    // the other to highlight a row.
    fillSizeList();
    strikeOutBox_->setChecked(opened_.strikeOut);
    underlineBox_->setChecked(opened_.underline);
    colorBox_->setCurrentIndex(colorBox_->findData(opened_.color));
}

// The lists follow their selection, not their current row: a view that takes the focus without
// a current row makes its first row current, which is no choice of the user's.
void FontChooser::connectControls() {
    connect(faceList_, &QListWidget::itemSelectionChanged, this, &FontChooser::faceHighlighted);
    connect(styleList_, &QListWidget::itemSelectionChanged, this, &FontChooser::styleHighlighted);
    // textEdited reports the user's typing alone; with textChanged the setText() in
    // sizeHighlighted() would come back here as if it had been typed.
    connect(sizeEdit_, &QLineEdit::textEdited, this, &FontChooser::sizeTyped);
    connect(sizeList_, &QListWidget::itemSelectionChanged, this, &FontChooser::sizeHighlighted);
    connect(strikeOutBox_, &QCheckBox::toggled, this, &FontChooser::showChoice);
    connect(underlineBox_, &QCheckBox::toggled, this, &FontChooser::showChoice);
    connect(colorBox_, &QComboBox::currentIndexChanged, this, &FontChooser::showChoice);
    if (applyButton_) {
        // Apply neither accepts nor rejects the dialog, which stays open for further changes.
        connect(applyButton_, &QPushButton::clicked, this, [this] { emit Applied(ChosenFont()); });
    }
}

void FontChooser::faceHighlighted() {
    if (const QListWidgetItem* item = selectedItem(*faceList_)) {
        faceEdit_->setText(item->text());
        // The size in the box survives a change of face; it is just looked up again among the new
        // face's sizes.
        fillSizeList();
        showChoice();
    }
}

void FontChooser::styleHighlighted() {
    if (const QListWidgetItem* item = selectedItem(*styleList_)) {
        styleEdit_->setText(item->text());
        showChoice();
    }
}

void FontChooser::sizeTyped() {
    selectListedSize();
    showChoice();
}

void FontChooser::sizeHighlighted() {
    if (const QListWidgetItem* item = selectedItem(*sizeList_)) {
        sizeEdit_->setText(item->text());
        showChoice();
    }
}

// The sizes the face offers within the bounds; any other size in them can be typed.
void FontChooser::fillSizeList() {
    const QListWidgetItem* face = selectedItem(*faceList_);
    QList<int> sizes = face ? QFontDatabase::pointSizes(face->text()) : QList<int>();
    // Reached with no face highlighted, or with one for which the database knows no sizes.
    if (sizes.isEmpty()) {
        sizes = QFontDatabase::standardSizes();
    }
    // Keeps sizeHighlighted() from overwriting the size in the box while the rows are replaced.
    // The blocker inside selectListedSize() restores the state it found, so the list stays blocked
    // until this method returns.
    const QSignalBlocker blocker(sizeList_);
    sizeList_->clear();
    for (int size : sizes) {
        // Bounds of 10 to 14 leave 10, 11, 12 and 14 of the standard sizes.
        if (size >= minSize_ && size <= maxSize_) {
            sizeList_->addItem(QString::number(size));
        }
    }
    selectListedSize();
}

void FontChooser::selectListedSize() {
    // The highlight follows the text here, so it must not trigger sizeHighlighted(), which would
    // write the text back and move the cursor while the user types.
    const QSignalBlocker blocker(sizeList_);
    const QList<QListWidgetItem*> found = sizeList_->findItems(sizeEdit_->text(), Qt::MatchExactly);
    if (found.isEmpty()) {
        // Typing 13 where the list goes from 12 to 14 clears the highlight, so that no row
        // contradicts the box.
        sizeList_->setCurrentRow(-1);
        return;
    }
    sizeList_->setCurrentItem(found.first());
    sizeList_->scrollToItem(found.first());
}

// The sample takes the chosen font and colour; OK and Apply need a size within the bounds.
void FontChooser::showChoice() {
    const bool accepted = sizeAccepted();
    okButton_->setEnabled(accepted);
    if (applyButton_) {
        applyButton_->setEnabled(accepted);
    }
    // While the size is refused this font has the opening size, so the sample still has something
    // to show.
    const TFont font = ChosenFont();
    sample_->setFont(ToQFont(font));
    QPalette colours = sample_->palette();
    // The dialog's palette is passed rather than the sample's, whose WindowText already holds the
    // colour chosen last.
    colours.setColor(QPalette::WindowText, ToQColor(font.Color(), palette()));
    sample_->setPalette(colours);
}

FontSelection FontChooser::selection() const {
    // The position in kStyleNames is the pair of bits: "Bold" at 2 is bold without italic. A text
    // not found gives -1, in which both bits are set, so it is raised to 0, the regular style.
    const auto style = std::max<qsizetype>(0, kStyleNames.indexOf(styleEdit_->text()));
    FontSelection chosen;
    chosen.face = faceEdit_->text();
    chosen.bold = (style & 2) != 0;
    chosen.italic = (style & 1) != 0;
    // Read as the size box's validator reads it.
    chosen.points =
        sizeAccepted() ? sizeEdit_->validator()->locale().toInt(sizeEdit_->text()) : opened_.points;
    chosen.underline = underlineBox_->isChecked();
    chosen.strikeOut = strikeOutBox_->isChecked();
    chosen.color = colorBox_->currentData().toInt();
    return chosen;
}

// The size the dialog opened with is accepted even outside the bounds: an untouched font must
// come back as it went in.
bool FontChooser::sizeAccepted() const {
    // With a minimum of 8 and an opening size of 4, the text 4 passes and 5 does not.
    return sizeEdit_->hasAcceptableInput() || sizeEdit_->text() == QString::number(opened_.points);
}

}  // namespace vcl
