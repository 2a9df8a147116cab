#pragma once

#include "vcl/Dialogs.h"
#include "vcl/EnvironmentBlock.h"
#include "vcl/Forms.h"
#include "vcl/ModulePath.h"
#include "vcl/TFontDialog.h"
#include "vcl/TStringGrid.h"

#include <QAbstractItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

// What grid shows in the cell at col, row (row 0 is the header row), in UTF-8: the text that its
// model gives the view to draw and a screen reader to read.
inline std::string ShownText(const vcl::TStringGrid& grid, int col, int row) {
    const QAbstractItemModel* model = grid.model();
    const QVariant text = row == 0 ? model->headerData(col, Qt::Horizontal, Qt::DisplayRole)
                                   : model->data(model->index(row - 1, col), Qt::DisplayRole);
    return text.toString().toStdString();
}

// A folder of the test's own that the program runs from while this lives, so that its settings
// file (beside the program) is read and written there, never beside the test binary.
class ProgramFolder {
public:
    ProgramFolder() : previous_(vcl::ModuleFileName()) {
        vcl::SetModuleFileName(Program().toStdString());
    }
    ~ProgramFolder() { vcl::SetModuleFileName(previous_); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString Path() const { return folder_.path(); }
    QString Program() const { return folder_.filePath("Tarvik"); }
    QString SettingsFile() const { return folder_.filePath("Tarvik.ini"); }

private:
    std::string previous_;
    QTemporaryDir folder_;
};

// Runs a QtTest class under the program's own application object, offscreen, with the
// collation locale pinned so that sorted orders do not depend on the developer's machine, and
// the program running from a temporary folder.
#define TARVIK_FORM_TEST_MAIN(TestClass)           \
    int main(int argc, char** argv) {              \
        qputenv("QT_QPA_PLATFORM", "offscreen");   \
        qputenv("LC_ALL", "en_US.UTF-8");          \
        vcl::TApplication application(argc, argv); \
        const ProgramFolder folder;                \
        TestClass test;                            \
        return QTest::qExec(&test, argc, argv);    \
    }

// A block source that hands out the same lines at every reload and counts the reloads.
struct FakeEnvironment {
    std::vector<std::string> lines;
    int reads = 0;

    vcl::EnvironmentSource Source() {
        return [this] {
            ++reads;
            return vcl::EnvironmentBlock::FromStrings(lines);
        };
    }
};

// Records every message box instead of showing it, answering each with a given result.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = vcl::mrOk) {
        vcl::SetMessageHandler([this, answer](const vcl::MessageRequest& request) {
            shown.push_back(request);
            return answer;
        });
    }
    ~MessageRecorder() { vcl::SetMessageHandler({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<vcl::MessageRequest> shown;
};

// Answers every font dialog with answer until it goes out of scope, then restores the real one:
//     FontDialogAnswer answer([&](vcl::FontDialogSession& s) { s.Apply(font); return s.Cancel();
//     });
class FontDialogAnswer {
public:
    explicit FontDialogAnswer(vcl::FontDialogHandler answer) {
        vcl::SetFontDialogHandler(std::move(answer));
    }
    ~FontDialogAnswer() { vcl::SetFontDialogHandler({}); }
    FontDialogAnswer(const FontDialogAnswer&) = delete;
    FontDialogAnswer& operator=(const FontDialogAnswer&) = delete;
};
