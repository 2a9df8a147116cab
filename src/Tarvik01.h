#pragma once

#include "vcl/EnvironmentBlock.h"
#include "vcl/Forms.h"
#include "vcl/TStringList.h"

#include <memory>
#include <vector>

class QAction;
class QFrame;
class QMenu;
class QMenuBar;

namespace Ui {
class TMainWindow;
}

namespace vcl {
class TFontDialog;
class TSpeedButton;
class TStringGrid;
}  // namespace vcl

// The main window: the environment list of this process, shown as a Name/Value grid.
class TMainWindow : public vcl::TForm {
    Q_OBJECT
public:
    // environment gives the block that every reload reads; the process's own by default.
    explicit TMainWindow(vcl::EnvironmentSource environment = vcl::ProcessEnvironment(),
                         QWidget* parent = nullptr);
    ~TMainWindow() override;

    // The form's components, as the form definition names them.
    QFrame* ToolBar = nullptr;
    vcl::TFontDialog* FontDialog = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* MnuFile = nullptr;
    QAction* MnuFileExit = nullptr;
    QMenu* MnuEdit = nullptr;
    QAction* MnuEditCopy = nullptr;
    QMenu* MnuOptions = nullptr;
    QAction* MnuOptToolBar = nullptr;
    QAction* MnuOptHints = nullptr;
    QAction* N1 = nullptr;
    QAction* MnuOptSorted = nullptr;
    QAction* MnuOptFont = nullptr;
    QMenu* MnuHelp = nullptr;
    QAction* MnuHelpAbout = nullptr;
    vcl::TSpeedButton* BtnExit = nullptr;
    vcl::TSpeedButton* BtnCopy = nullptr;
    vcl::TSpeedButton* BtnHints = nullptr;
    vcl::TSpeedButton* BtnFont = nullptr;
    vcl::TSpeedButton* BtnSorted = nullptr;
    vcl::TSpeedButton* BtnHelp = nullptr;
    vcl::TStringGrid* StringGrid = nullptr;

    // Whether the next reload sorts the list. False until the window is first shown.
    bool ListSorted = false;

    // Refills the environment list from a fresh block, sorted when ListSorted says so.
    void ReadEnvironment();
    // Writes the header row and one row per line of the list: its name and the value for it.
    void FillGrid();
    // Gives the grid the font dialog's font, and rows as high as that font needs.
    void ApplyFont();
    // Brings the two toggle buttons in line with the hints setting and ListSorted.
    void SyncButtons();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void FrameChanged() override;

private:
    void takeComponents();
    void bindShortCuts();
    void bindCommands();
    void FormCreate();
    void FormDestroy();
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void FormResize();
    void StringGridMouseUp();
    void MnuFileExitClick();
    void MnuEditCopyClick();
    void MnuOptionsClick();
    void MnuOptToolBarClick();
    void MnuOptHintsClick();
    void MnuOptSortedClick();
    void MnuOptFontClick();
    void MnuHelpAboutClick();
    void FontDialogApply();
    void WMGetMinMaxInfo();

    std::unique_ptr<Ui::TMainWindow> ui;
    vcl::EnvironmentSource environment_;
    vcl::TStringList FEnvList;
    // The owners of the bytes of the block the list's lines lie in, and of those the grid shows.
    std::shared_ptr<const void> listBytes_;
    std::vector<std::shared_ptr<const void>> gridBytes_;
    bool shown_ = false;
};

// The one main window; set as soon as it is being built, cleared when it is gone.
extern TMainWindow* MainWindow;
