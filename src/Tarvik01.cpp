#include "Tarvik01.h"

#include "Tarvik00.h"
#include "Tarvik02.h"
#include "ui_MainWindow.h"
#include "vcl/Clipbrd.h"
#include "vcl/Exception.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/ModulePath.h"
#include "vcl/TFontDialog.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TStringGrid.h"
#include "vcl/TStringList.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <utility>

TMainWindow* MainWindow = nullptr;

namespace {

const QString kTitle = QStringLiteral("Display DOS Environment variables");

// The smallest outer size the user can drag the window to, frame and menu bar included.
constexpr QSize kMinimumTrackSize(350, 100);

// A character height leaves two pixels above and two below the text in every row.
constexpr int kRowPadding = 4;

}  // namespace

TMainWindow::TMainWindow(vcl::EnvironmentSource environment, QWidget* parent)
    : vcl::TForm(parent), ui(new Ui::TMainWindow), environment_(std::move(environment)) {
    MainWindow = this;
    ui->setupUi(this);
    takeComponents();
    bindShortCuts();
    bindCommands();
    vcl::RunGuarded([this] { FormCreate(); });
}

TMainWindow::~TMainWindow() {
    hide();
    vcl::RunGuarded([this] { FormDestroy(); });
    delete StringGrid;  // before the bytes its cells refer to go with the members
    StringGrid = nullptr;
    if (MainWindow == this) {
        MainWindow = nullptr;
    }
}

void TMainWindow::takeComponents() {
    ToolBar = ui->ToolBar;
    ToolBar->setBackgroundRole(QPalette::Button);
    FontDialog = new vcl::TFontDialog(this);
    // Sizes in points follow from heights in pixels at the screen's own density.
    if (const QScreen* shownOn = screen()) {
        FontDialog->Font.SetPixelsPerInch(qRound(shownOn->logicalDotsPerInchY()));
    }
    MainMenu = ui->MainMenu;
    MnuFile = ui->MnuFile;
    MnuFileExit = ui->MnuFileExit;
    MnuEdit = ui->MnuEdit;
    MnuEditCopy = ui->MnuEditCopy;
    MnuOptions = ui->MnuOptions;
    MnuOptToolBar = ui->MnuOptToolBar;
    MnuOptHints = ui->MnuOptHints;
    MnuOptSorted = ui->MnuOptSorted;
    MnuOptFont = ui->MnuOptFont;
    MnuHelp = ui->MnuHelp;
    MnuHelpAbout = ui->MnuHelpAbout;
    // The definition's one separator, named as the other items are.
    N1 = MnuOptions->actions().at(MnuOptions->actions().indexOf(MnuOptSorted) - 1);
    N1->setObjectName(QStringLiteral("N1"));
    BtnExit = ui->BtnExit;
    BtnCopy = ui->BtnCopy;
    BtnHints = ui->BtnHints;
    BtnFont = ui->BtnFont;
    BtnSorted = ui->BtnSorted;
    BtnHelp = ui->BtnHelp;
    StringGrid = ui->StringGrid;
}

// Shortcuts work while the window is active, with its menus closed.
void TMainWindow::bindShortCuts() {
    for (QAction* item : findChildren<QAction*>()) {
        vcl::BindShortCut(*item);
    }
}

// Each command runs from its menu item, its shortcut and its speed button alike.
void TMainWindow::bindCommands() {
    using Handler = void (TMainWindow::*)();
    const auto guarded = [this](Handler handler) {
        return [this, handler] { vcl::RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    const struct {
        QAction* item;
        vcl::TSpeedButton* button;
        Handler handler;
    } commands[] = {
        {MnuFileExit, BtnExit, &TMainWindow::MnuFileExitClick},
        {MnuEditCopy, BtnCopy, &TMainWindow::MnuEditCopyClick},
        {MnuOptToolBar, nullptr, &TMainWindow::MnuOptToolBarClick},
        {MnuOptHints, BtnHints, &TMainWindow::MnuOptHintsClick},
        {MnuOptSorted, BtnSorted, &TMainWindow::MnuOptSortedClick},
        {MnuOptFont, BtnFont, &TMainWindow::MnuOptFontClick},
        {MnuHelpAbout, BtnHelp, &TMainWindow::MnuHelpAboutClick},
    };
    for (const auto& command : commands) {
        connect(command.item, &QAction::triggered, this, guarded(command.handler));
        if (command.button != nullptr) {
            connect(command.button, &QAbstractButton::clicked, this, guarded(command.handler));
        }
    }
    connect(MnuOptions, &QMenu::aboutToShow, this, guarded(&TMainWindow::MnuOptionsClick));
    connect(FontDialog, &vcl::TFontDialog::Apply, this, guarded(&TMainWindow::FontDialogApply));
    connect(StringGrid, &vcl::TStringGrid::MouseUp, this, &TMainWindow::StringGridMouseUp);
    // The window may report its new size before its layout has given the grid its new width.
    connect(StringGrid, &vcl::TStringGrid::WidthChanged, this, &TMainWindow::FormResize);
}

void TMainWindow::FormCreate() {
    setWindowIcon(QApplication::windowIcon());
    ApplyFont();
}

// The lines go with the window.
void TMainWindow::FormDestroy() {
    FEnvList.Clear();
}

void TMainWindow::FormShow() {
    vcl::SetApplicationTitle(kTitle);
    setWindowTitle(kTitle);
    IniFileName = vcl::ChangeFileExt(vcl::ModuleFileName(), ".ini");
    LoadSettings();
    ReadEnvironment();
    FillGrid();
}

// A window closed before it was ever shown has loaded no settings: saving would only put the
// defaults over the user's file, so it closes without.
void TMainWindow::FormCloseQuery(bool& CanClose) {
    CanClose = IniFileName.empty() || SaveSettings();
}

void TMainWindow::ReadEnvironment() {
    FEnvList.Clear();
    FEnvList.SetSorted(ListSorted);
    const vcl::EnvironmentBlock block = environment_();
    listBytes_ = block.Owner();
    FEnvList.AddStrings(block.Strings());
}

// The cells refer to the list's bytes. Until every data row shows them, the grid still shows
// some of the block before, which stays with it till then.
void TMainWindow::FillGrid() {
    const vcl::TStringList& list = FEnvList;
    const vcl::TStringGrid::UpdateScope update(*StringGrid);
    StringGrid->SetCells(0, 0, "Name");
    StringGrid->SetCells(1, 0, "Value");
    const int count = list.Count();
    if (count == 0) {
        return;
    }
    gridBytes_.push_back(listBytes_);
    StringGrid->SetRowCount(count + 1);
    for (int i = 0; i < count; ++i) {
        StringGrid->SetCellsView(0, i + 1, list.Names(i));
        StringGrid->SetCellsView(1, i + 1, list.ValueForNameOf(i));
    }
    gridBytes_.assign(1, listBytes_);
}

void TMainWindow::ApplyFont() {
    const vcl::TFont& font = FontDialog->Font;
    StringGrid->setFont(vcl::ToQFont(font));
    QPalette colours = StringGrid->palette();
    colours.setColor(QPalette::Text, vcl::ToQColor(font.Color(), colours));
    StringGrid->setPalette(colours);
    const int height = font.Height();
    StringGrid->SetDefaultRowHeight(height < 0 ? -height + kRowPadding : height);
}

// Every change of the window's size refits the value column; the toolbar coming or going does
// not, as it changes only the grid's height.
void TMainWindow::FormResize() {
    StringGrid->SetColWidths(
        1, StringGrid->width() - StringGrid->ColWidths(0) - StringGrid->GridLineWidth());
}

void TMainWindow::StringGridMouseUp() {
    FormResize();
}

void TMainWindow::SyncButtons() {
    BtnHints->SetDown(ShowHint());
    BtnSorted->SetDown(ListSorted);
}

namespace {

void setCheckMark(QAction& item, bool checked) {
    item.setCheckable(true);
    item.setChecked(checked);
}

}  // namespace

// The marks are worked out afresh each time the menu drops down, never kept in step.
void TMainWindow::MnuOptionsClick() {
    const bool toolBarShown = !ToolBar->isHidden();
    setCheckMark(*MnuOptToolBar, toolBarShown);
    MnuOptHints->setEnabled(toolBarShown);
    setCheckMark(*MnuOptHints, MnuOptHints->isEnabled() && ShowHint());
    setCheckMark(*MnuOptSorted, ListSorted);
}

// Exactly as the close box: the close query decides.
void TMainWindow::MnuFileExitClick() {
    close();
}

// Grid row r stands for line r - 1; with an empty list the only data row stands for none.
void TMainWindow::MnuEditCopyClick() {
    const vcl::TStringList& list = FEnvList;
    const int i = StringGrid->Row() - 1;
    if (i < 0 || i > list.Count() - 1) {
        return;
    }
    vcl::SetClipboardText(std::string(list.Strings(i)) + "\r\n");
}

void TMainWindow::MnuOptToolBarClick() {
    ToolBar->setVisible(ToolBar->isHidden());
}

void TMainWindow::MnuOptHintsClick() {
    SetShowHint(!ShowHint());
    SyncButtons();
}

// Apply has already given the grid its font; Cancel keeps what it gave.
void TMainWindow::MnuOptFontClick() {
    if (FontDialog->Execute()) {
        ApplyFont();
    }
}

// The box is modal: the window takes no input until it is closed. Its result is not used.
void TMainWindow::MnuHelpAboutClick() {
    if (AboutBox != nullptr) {
        AboutBox->ShowModal();
    }
}

void TMainWindow::FontDialogApply() {
    ApplyFont();
}

void TMainWindow::MnuOptSortedClick() {
    ListSorted = !ListSorted;
    SyncButtons();
    ReadEnvironment();
    FillGrid();
}

// The frame is the window manager's; the minimum Qt keeps is that of the window without it.
void TMainWindow::WMGetMinMaxInfo() {
    const QSize minimum = (kMinimumTrackSize - FrameSize()).expandedTo(QSize(0, 0));
    if (minimumSize() != minimum) {
        setMinimumSize(minimum);
    }
}

// The first showing loads the settings and fills the grid before the window is shown, and
// before its native window is made (the first bounds read or set make it): the hourglass then goes
// up while no window is there to carry it, and no busy cursor is made for a window not yet seen.
void TMainWindow::setVisible(bool visible) {
    if (visible && !shown_) {
        shown_ = true;
        vcl::RunGuarded([this] { FormShow(); });
    }
    vcl::TForm::setVisible(visible);
}

void TMainWindow::showEvent(QShowEvent* event) {
    vcl::TForm::showEvent(event);
    WMGetMinMaxInfo();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    try {
        FormCloseQuery(canClose);
    } catch (const std::exception& error) {
        canClose = false;
        vcl::ShowException(error);
    }
    event->setAccepted(canClose);
}

void TMainWindow::moveEvent(QMoveEvent* event) {
    vcl::TForm::moveEvent(event);
    WMGetMinMaxInfo();
}

void TMainWindow::resizeEvent(QResizeEvent* event) {
    vcl::TForm::resizeEvent(event);
    FormResize();
    WMGetMinMaxInfo();
}

// The minimum follows the frame as soon as it is known, before bounds asked for meanwhile are
// held against it.
void TMainWindow::FrameChanged() {
    WMGetMinMaxInfo();
}
