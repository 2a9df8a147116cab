#include "Tarvik00.h"

#include "Tarvik01.h"
#include "vcl/Dialogs.h"
#include "vcl/Exception.h"
#include "vcl/IniFiles.h"
#include "vcl/TFontDialog.h"
#include "vcl/TStringGrid.h"
#include "vcl/VisibleText.h"

#include <QFrame>

#include <memory>
#include <optional>

// TMainWindow::FormCloseQuery takes an empty path to mean that no settings were loaded, and then
// skips saving.
std::string IniFileName;
vcl::TCursor SavedCursor = vcl::crDefault;

namespace {

// Runs body, then cleanUp, also when an exception leaves body, which then passes on. The clean-up
// runs in a handler rather than a destructor, so that an exception of its own takes the place of
// the one it follows instead of ending the program.
template <class Body, class CleanUp>
void WithCleanUp(Body body, CleanUp cleanUp) {
    try {
        body();
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

// The coordinate when the file gives one: only a key without an integer reads as the default,
// whichever default is given.
std::optional<int> ReadCoordinate(const vcl::TIniFile& ini, const char* key) {
    const int value = ini.ReadInteger("Position", key, 0);
    if (value == 0 && ini.ReadInteger("Position", key, 1) != 0) {
        return std::nullopt;
    }
    return value;
}

// A coordinate left out keeps the current one, as setting it would; a window without a place
// yet is left to the window manager, which setting the number it reports would not do.
void ReadPosition(const vcl::TIniFile& ini, TMainWindow& window) {
    if (const std::optional<int> left = ReadCoordinate(ini, "Left")) {
        window.SetLeft(*left);
    }
    if (const std::optional<int> top = ReadCoordinate(ini, "Top")) {
        window.SetTop(*top);
    }
    window.SetWidth(ini.ReadInteger("Position", "Width", window.Width()));
    window.SetHeight(ini.ReadInteger("Position", "Height", window.Height()));
    vcl::TStringGrid& grid = *window.StringGrid;
    grid.SetColWidths(0, ini.ReadInteger("Position", "ColSplit", grid.DefaultColWidth()));
}

// Only bold and italic are kept; every load clears underline and strike-out.
void ReadFont(const vcl::TIniFile& ini, TMainWindow& window) {
    using vcl::TFontStyle;
    vcl::TFont& font = window.FontDialog->Font;
    font.SetName(ini.ReadString("Font", "Name", font.Name()));
    font.SetSize(ini.ReadInteger("Font", "Size", font.Size()));
    font.SetColor(ini.ReadInteger("Font", "Color", font.Color()));
    const bool bold = ini.ReadBool("Font", "Bold", font.Style().Contains(TFontStyle::fsBold));
    const bool italic = ini.ReadBool("Font", "Italic", font.Style().Contains(TFontStyle::fsItalic));
    vcl::TFontStyles style;
    if (bold) {
        style.Include(TFontStyle::fsBold);
    }
    if (italic) {
        style.Include(TFontStyle::fsItalic);
    }
    font.SetStyle(style);
    // Comes last, so that the grid's font, text colour and row height follow from the complete
    // font.
    window.ApplyFont();
}

void ReadOptions(const vcl::TIniFile& ini, TMainWindow& window) {
    // isHidden rather than isVisible: loading runs before the window is shown, when isVisible is
    // false for every child.
    window.ToolBar->setVisible(ini.ReadBool("Options", "Toolbar", !window.ToolBar->isHidden()));
    window.SetShowHint(ini.ReadBool("Options", "Hints", window.ShowHint()));
    // Sets the flag only; the list is sorted when FormShow calls ReadEnvironment afterwards.
    window.ListSorted = ini.ReadBool("Options", "Sorted", true);
}

void WriteAll(vcl::TIniFile& ini, const TMainWindow& window) {
    using vcl::TFontStyle;
    ini.WriteInteger("Position", "Left", window.Left());
    ini.WriteInteger("Position", "Top", window.Top());
    ini.WriteInteger("Position", "Width", window.Width());
    ini.WriteInteger("Position", "Height", window.Height());
    ini.WriteInteger("Position", "ColSplit", window.StringGrid->ColWidths(0));
    const vcl::TFont& font = window.FontDialog->Font;
    ini.WriteString("Font", "Name", font.Name());
    ini.WriteInteger("Font", "Size", font.Size());
    ini.WriteInteger("Font", "Color", font.Color());
    ini.WriteBool("Font", "Bold", font.Style().Contains(TFontStyle::fsBold));
    ini.WriteBool("Font", "Italic", font.Style().Contains(TFontStyle::fsItalic));
    ini.WriteBool("Options", "Toolbar", !window.ToolBar->isHidden());
    ini.WriteBool("Options", "Hints", window.ShowHint());
    ini.WriteBool("Options", "Sorted", window.ListSorted);
}

// The error box of a failed save: "OK" closes without the settings, "Cancel" stays.
bool AskToCloseAnyway(const vcl::Exception& error) {
    vcl::MessageRequest request;
    request.caption = QStringLiteral("Error");
    request.text = vcl::FromAnsi(error.what());
    request.type = vcl::TMsgDlgType::mtError;
    request.buttons = {vcl::TMsgDlgBtn::mbOK, vcl::TMsgDlgBtn::mbCancel};
    request.defaultButton = vcl::TMsgDlgBtn::mbOK;
    // Escape counts as "Cancel", so dismissing the box keeps the window open.
    request.escapeButton = vcl::TMsgDlgBtn::mbCancel;
    return vcl::ShowMessageBox(request) == vcl::mrOk;
}

}  // namespace

void ChangeCursor(vcl::TCursor cursor) {
    SavedCursor = vcl::Screen().Cursor();
    vcl::Screen().SetCursor(cursor);
}

void RestoreCursor() {
    vcl::Screen().SetCursor(SavedCursor);
}

void LoadSettings() {
    ChangeCursor(vcl::crHourGlass);
    auto ini = std::make_unique<vcl::TIniFile>(IniFileName);
    WithCleanUp(
        [&ini] {
            ReadPosition(*ini, *MainWindow);
            ReadFont(*ini, *MainWindow);
            ReadOptions(*ini, *MainWindow);
        },
        [&ini] {
            ini.reset();
            MainWindow->SyncButtons();
            RestoreCursor();
        });
}

bool SaveSettings() {
    bool result = true;
    ChangeCursor(vcl::crHourGlass);
    auto ini = std::make_unique<vcl::TIniFile>(IniFileName);
    try {
        WithCleanUp([&ini] { WriteAll(*ini, *MainWindow); },
                    [&ini] {
                        ini.reset();
                        RestoreCursor();
                    });
    } catch (const vcl::Exception& error) {
        result = AskToCloseAnyway(error);
    }
    return result;
}
