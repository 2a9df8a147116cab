// The main window's life: creation, first show, close and destruction, and the errors that
// escape its handlers.
#include "FormTestSupport.h"
#include "Tarvik00.h"
#include "Tarvik01.h"
#include "Tarvik02.h"
#include "vcl/Exception.h"
#include "vcl/ModulePath.h"
#include "vcl/TStringGrid.h"

#include <QPixmap>
#include <QSignalSpy>

namespace {

const QString kTitle = QStringLiteral("Display DOS Environment variables");

// An object whose event handler fails, as a form's handler might.
class FailingHandler : public QObject {
protected:
    bool event(QEvent*) override { throw vcl::Exception("handler failed"); }
};

}  // namespace

class LifecycleTest : public QObject {
    Q_OBJECT

private slots:
    // Before the window sets it, the title is the program's file name up to its first ".",
    // lower case after its first character.
    void initTestCase() { QCOMPARE(vcl::ApplicationTitle(), QStringLiteral("tst_lifecycle")); }

    void init() {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::gray);
        QApplication::setWindowIcon(QIcon(pixmap));
        vcl::SetApplicationTitle(QString());
        IniFileName.clear();
    }

    void creationLeavesTheWindowHiddenAndUnread() {
        FakeEnvironment environment{{"A=1"}};
        TMainWindow window(environment.Source());
        QCOMPARE(MainWindow, &window);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("DOS Environment strings"));
        QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        QCOMPARE(window.ListSorted, false);
        QCOMPARE(environment.reads, 0);
        QCOMPARE(window.StringGrid->RowCount(), 2);
        QCOMPARE(window.StringGrid->DefaultRowHeight(), 17);
        QVERIFY(IniFileName.empty());
    }

    void firstShowSetsTitleSettingsPathAndFillsTheGrid() {
        FakeEnvironment environment{{"b=2", "A=1"}};
        TMainWindow window(environment.Source());
        window.show();
        QCOMPARE(window.windowTitle(), kTitle);
        QCOMPARE(vcl::ApplicationTitle(), kTitle);
        QCOMPARE(IniFileName, vcl::ChangeFileExt(vcl::ModuleFileName(), ".ini"));
        QCOMPARE(window.ListSorted, true);
        QCOMPARE(environment.reads, 1);
        QCOMPARE(window.StringGrid->RowCount(), 3);
        QCOMPARE(window.StringGrid->Cells(0, 1), std::string("A"));
        QCOMPARE(window.StringGrid->Cells(0, 2), std::string("b"));
    }

    void laterShowingsDoNotReadAgain() {
        FakeEnvironment environment{{"A=1"}};
        TMainWindow window(environment.Source());
        window.show();
        window.showMinimized();
        window.showNormal();
        window.hide();
        window.show();
        QCOMPARE(environment.reads, 1);
    }

    void anExceptionInShowIsReportedAndTheProgramGoesOn() {
        MessageRecorder messages;
        TMainWindow window(
            []() -> vcl::EnvironmentBlock { throw vcl::Exception("no environment today"); });
        window.show();
        QCOMPARE(int(messages.shown.size()), 1);
        const vcl::MessageRequest& box = messages.shown.front();
        QCOMPARE(box.type, vcl::TMsgDlgType::mtError);
        QCOMPARE(box.text, QStringLiteral("no environment today"));
        QCOMPARE(box.caption, kTitle);
        QVERIFY(box.buttons == std::vector<vcl::TMsgDlgBtn>{vcl::TMsgDlgBtn::mbOK});
        QVERIFY(window.isVisible());
        // The steps before the failure ran; the grid stays as it was created.
        QCOMPARE(window.windowTitle(), kTitle);
        QCOMPARE(window.StringGrid->RowCount(), 2);
    }

    void anExceptionInAnyEventHandlerIsReported() {
        MessageRecorder messages;
        FailingHandler handler;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&handler, &event);
        QCOMPARE(int(messages.shown.size()), 1);
        QCOMPARE(messages.shown.front().text, QStringLiteral("handler failed"));
    }

    void closingIsAllowed() {
        FakeEnvironment environment{{"A=1"}};
        TMainWindow window(environment.Source());
        window.show();
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    void formsAreDestroyedInReverseOrderOfCreation() {
        auto* application = static_cast<vcl::TApplication*>(qApp);
        FakeEnvironment environment{{"A=1"}};
        auto* mainWindow = application->CreateForm<TMainWindow>(environment.Source());
        auto* aboutBox = application->CreateForm<TAboutBox>();
        QCOMPARE(MainWindow, mainWindow);
        QCOMPARE(AboutBox, aboutBox);
        QCOMPARE(application->MainForm(), mainWindow);
        QVERIFY(!aboutBox->isVisible());

        QStringList destroyed;
        connect(mainWindow, &QObject::destroyed, this, [&] { destroyed << "MainWindow"; });
        connect(aboutBox, &QObject::destroyed, this, [&] { destroyed << "AboutBox"; });
        application->DestroyForms();
        QCOMPARE(destroyed, QStringList({"AboutBox", "MainWindow"}));
        QCOMPARE(MainWindow, nullptr);
        QCOMPARE(AboutBox, nullptr);
    }
};

TARVIK_FORM_TEST_MAIN(LifecycleTest)
#include "tst_lifecycle.moc"
