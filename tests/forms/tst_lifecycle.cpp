// The main window's life: creation, first show, close and destruction, and the errors that
// escape its handlers.
#include "FormTestSupport.h"
#include "Tarvik00.h"
#include "Tarvik01.h"
#include "Tarvik02.h"
#include "vcl/Exception.h"
#include "vcl/ModulePath.h"
#include "vcl/TStringGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>

namespace {

const QString kTitle = QStringLiteral("Display DOS Environment variables");

QString settingsFile() {
    return QString::fromStdString(vcl::ChangeFileExt(vcl::ModuleFileName(), ".ini"));
}

// Runs the application's loop with the termination signals as a terminal leaves them (a test
// run in the background may have them ignored), and ends it with exit code 1 should nothing
// else end it within ten seconds. Returns the loop's exit code.
int runWithSignals(vcl::TApplication& application) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(number, SIG_DFL);
    }
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    deadline.start(10000);
    application.Run();
    return deadline.isActive() ? 0 : 1;
}

void raiseSoon(int number) {
    QTimer::singleShot(0, [number] { std::raise(number); });
}

// A folder where the settings file goes, so that every save fails, for as long as it lives; then
// the forms are destroyed and the folder removed, also after a failed check.
class RefusedSettingsFile {
public:
    RefusedSettingsFile() { QDir().mkdir(settingsFile()); }
    ~RefusedSettingsFile() {
        static_cast<vcl::TApplication*>(qApp)->DestroyForms();
        QDir().rmdir(settingsFile());
    }
    RefusedSettingsFile(const RefusedSettingsFile&) = delete;
    RefusedSettingsFile& operator=(const RefusedSettingsFile&) = delete;
};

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
        QCOMPARE(ShownText(*window.StringGrid, 0, 1), std::string("A"));
        QCOMPARE(ShownText(*window.StringGrid, 0, 2), std::string("b"));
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

    // While the loop runs, a termination signal closes the main form through its close query,
    // which saves the settings.
    void aTerminationSignalClosesTheMainForm_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void aTerminationSignalClosesTheMainForm() {
        QFETCH(int, number);
        QFile::remove(settingsFile());
        auto& application = *static_cast<vcl::TApplication*>(qApp);
        FakeEnvironment environment{{"A=1"}};
        TMainWindow* window = application.CreateForm<TMainWindow>(environment.Source());
        raiseSoon(number);
        QCOMPARE(runWithSignals(application), 0);
        QVERIFY(!window->isVisible());
        QVERIFY(QFile::exists(settingsFile()));
        application.DestroyForms();
        QVERIFY(QFile::remove(settingsFile()));
    }

    // A modal dialog that is open ends as its close box ends it, then the main form closes.
    void aTerminationSignalEndsTheModalDialogFirst() {
        auto& application = *static_cast<vcl::TApplication*>(qApp);
        FakeEnvironment environment{{"A=1"}};
        TMainWindow* window = application.CreateForm<TMainWindow>(environment.Source());
        application.CreateForm<TAboutBox>();
        int aboutResult = 0;
        QTimer::singleShot(0, [&aboutResult] {
            raiseSoon(SIGTERM);
            aboutResult = AboutBox->ShowModal();
        });
        QCOMPARE(runWithSignals(application), 0);
        QCOMPARE(aboutResult, vcl::mrCancel);
        QVERIFY(!window->isVisible());
        QVERIFY(QFile::exists(settingsFile()));
        application.DestroyForms();
        QVERIFY(QFile::remove(settingsFile()));
    }

    // While a close query's error box asks (here the session manager's question), signals that
    // come together are one request, which asks nothing more; Cancel keeps the main form open,
    // and the next signal asks again.
    void signalsDuringTheErrorBoxAddNoQuestion() {
        auto& application = *static_cast<vcl::TApplication*>(qApp);
        QVERIFY(QDir().mkdir(settingsFile()));  // a folder where the file should go
        FakeEnvironment environment{{"A=1"}};
        TMainWindow* window = application.CreateForm<TMainWindow>(environment.Source());
        int boxes = 0;
        vcl::SetMessageHandler([&boxes](const vcl::MessageRequest&) {
            if (++boxes > 1) {
                return vcl::mrOk;
            }
            std::raise(SIGTERM);
            std::raise(SIGHUP);
            QTest::qWait(200);  // the box's own loop, which takes the signals
            return vcl::mrCancel;
        });
        bool mayEnd = true;
        bool openAfterCancel = false;
        QTimer::singleShot(0, [&] {
            mayEnd = application.QueryEndSession();
            openAfterCancel = window->isVisible();
            raiseSoon(SIGINT);
        });
        const int exitCode = runWithSignals(application);
        vcl::SetMessageHandler({});
        QCOMPARE(exitCode, 0);
        QVERIFY(!mayEnd);
        QVERIFY(openAfterCancel);
        QCOMPARE(boxes, 2);
        QVERIFY(!window->isVisible());
        application.DestroyForms();
        QVERIFY(QDir().rmdir(settingsFile()));
    }

    // Nobody at the error box of a failed save: the request after the one that it asks for
    // answers it as "OK" does, and the program ends unsaved. A close that asks first counts as
    // no request: the first signal only joins its question.
    void theNextTerminationRequestAnswersTheErrorBox_data() {
        QTest::addColumn<bool>("askedBySignal");
        QTest::newRow("a signal asks, the next answers") << true;
        QTest::newRow("a close asks, a signal joins, the next answers") << false;
    }

    void theNextTerminationRequestAnswersTheErrorBox() {
        QFETCH(bool, askedBySignal);
        auto& application = *static_cast<vcl::TApplication*>(qApp);
        const RefusedSettingsFile refused;
        FakeEnvironment environment{{"A=1"}};
        TMainWindow* window = application.CreateForm<TMainWindow>(environment.Source());
        bool joinedWithoutAnswer = true;
        QTimer untilTheBoxShows;
        untilTheBoxShows.setInterval(20);
        connect(&untilTheBoxShows, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            untilTheBoxShows.stop();
            if (!askedBySignal) {
                std::raise(SIGTERM);
                QTest::qWait(200);  // the box's own loop, which takes the signal
                joinedWithoutAnswer = QApplication::activeModalWidget() == box;
            }
            std::raise(SIGINT);
        });
        untilTheBoxShows.start();
        QTimer::singleShot(0, [&] {
            if (askedBySignal) {
                std::raise(SIGHUP);
            } else {
                window->close();
            }
        });
        QCOMPARE(runWithSignals(application), 0);
        QVERIFY(joinedWithoutAnswer);
        QVERIFY(!window->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(QFileInfo(settingsFile()).isDir());  // nothing was saved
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
