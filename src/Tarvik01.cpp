#include "Tarvik01.h"

#include "Tarvik00.h"
#include "ui_MainWindow.h"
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
    connect(StringGrid, &vcl::TStringGrid::MouseUp, this, &TMainWindow::StringGridMouseUp);
    connect(StringGrid, &vcl::TStringGrid::Resized, this, &TMainWindow::FormResize);
    vcl::RunGuarded([this] { FormCreate(); });
}

TMainWindow::~TMainWindow() {
    hide();
    vcl::RunGuarded([this] { FormDestroy(); });
    if (MainWindow == this) {
        MainWindow = nullptr;
    }
}

void TMainWindow::takeComponents() {
    ToolBar = ui->ToolBar;
    ToolBar->setBackgroundRole(QPalette::Button);
    FontDialog = new vcl::TFontDialog(this);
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

void TMainWindow::FormCreate() {
    setWindowIcon(QApplication::windowIcon());
    ApplyFont();
    FEnvList = std::make_unique<vcl::TStringList>();
}

void TMainWindow::FormShow() {
    QApplication::setApplicationDisplayName(kTitle);
    setWindowTitle(kTitle);
    IniFileName = vcl::ChangeFileExt(vcl::ModuleFileName(), ".ini");
    ListSorted = true;  // the order a missing settings file gives
    ReadEnvironment();
    FillGrid();
}

void TMainWindow::FormCloseQuery(bool& CanClose) {
    // Nothing is kept between runs yet, so nothing can keep the window open.
    CanClose = true;
}

void TMainWindow::FormDestroy() {
    FEnvList.reset();
}

// The list exists from creation on, unless creating it failed; then every use says so.
const vcl::TStringList& TMainWindow::EnvList() const {
    if (!FEnvList) {
        throw vcl::Exception("The environment list was not created");
    }
    return *FEnvList;
}

vcl::TStringList& TMainWindow::EnvList() {
    return const_cast<vcl::TStringList&>(std::as_const(*this).EnvList());
}

void TMainWindow::ReadEnvironment() {
    vcl::TStringList& list = EnvList();
    list.Clear();
    list.SetSorted(ListSorted);
    const vcl::EnvironmentBlock block = environment_();
    list.AddStrings(block.Strings());
}

void TMainWindow::FillGrid() {
    const vcl::TStringList& list = EnvList();
    const vcl::TStringGrid::UpdateScope update(*StringGrid);
    StringGrid->SetCells(0, 0, "Name");
    StringGrid->SetCells(1, 0, "Value");
    const int count = list.Count();
    if (count > 0) {
        StringGrid->SetRowCount(count + 1);
    }
    for (int i = 0; i < count; ++i) {
        const std::string_view name = list.Names(i);
        StringGrid->SetCells(0, i + 1, std::string(name));
        StringGrid->SetCells(1, i + 1, list.ValueForNameOf(i));
    }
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

// The grid fills the client area, so its own resize follows every change of the window's size,
// after the window has laid out its children.
void TMainWindow::FormResize() {
    StringGrid->SetColWidths(
        1, StringGrid->width() - StringGrid->ColWidths(0) - StringGrid->GridLineWidth());
}

void TMainWindow::StringGridMouseUp() {
    FormResize();
}

// The frame is the window manager's, and known only once the window is on the screen; the
// minimum Qt keeps is that of the window without it.
void TMainWindow::WMGetMinMaxInfo() {
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize minimum = (kMinimumTrackSize - frame).expandedTo(QSize(0, 0));
    if (minimumSize() != minimum) {
        setMinimumSize(minimum);
    }
}

void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        vcl::RunGuarded([this] { FormShow(); });
    }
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
    QMainWindow::moveEvent(event);
    WMGetMinMaxInfo();
}

void TMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    WMGetMinMaxInfo();
}
