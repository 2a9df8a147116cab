// The layer's open-document call with a real process: a stand-in opener on PATH that records
// what it was given and ends as each case needs, and a PATH that holds no opener at all.
#include "FormTestSupport.h"
#include "vcl/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

// A folder that is the whole of PATH while the fixture lives, holding at most an xdg-open.
class OpenerFolder {
public:
    OpenerFolder() : savedPath_(qgetenv("PATH")) { qputenv("PATH", folder_.path().toLocal8Bit()); }
    ~OpenerFolder() { qputenv("PATH", savedPath_); }
    OpenerFolder(const OpenerFolder&) = delete;
    OpenerFolder& operator=(const OpenerFolder&) = delete;

    // An xdg-open that writes its argument count and then each argument on a line of its own
    // into a file, then runs body.
    void InstallOpener(const QByteArray& body) {
        QFile script(folder_.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s\\n' \"$@\"; } > '" +
                     RecordPath().toLocal8Bit() + "'\n" + body + "\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner));
    }

    QString RecordPath() const { return folder_.filePath("arguments"); }

    // The argument count and the arguments, as the opener recorded them; empty when it never ran.
    QStringList Recorded() const {
        QFile record(RecordPath());
        if (!record.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir folder_;
    QByteArray savedPath_;
};

const QString kOpened = QStringLiteral("opened");
const QString kNotOpened = QStringLiteral("not opened");

// Runs ShellExecute on document and waits for its outcome: kOpened, kNotOpened, or "no outcome".
QString openAndWait(const QString& document, int timeoutMs = 5000) {
    QObject context;
    std::optional<bool> outcome;
    vcl::ShellExecute(document, &context, [&outcome](bool opened) { outcome = opened; });
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, timeoutMs)) {
        return QStringLiteral("no outcome");
    }
    return *outcome ? kOpened : kNotOpened;
}

const QString kMailLink = QStringLiteral("mailto: someone@example.org?subject=About Tarvik v1.1");

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void theOpenerGetsTheDocumentAsOneArgument_data() {
        QTest::addColumn<QString>("document");
        QTest::newRow("mail link") << kMailLink;
        QTest::newRow("blanks stay in the one argument") << QStringLiteral("mailto: a b?c d");
        QTest::newRow("web page") << QStringLiteral("https://www.example.org/tarvik/");
        QTest::newRow("shell characters stay text")
            << QStringLiteral("https://example.org/$(touch x);a=`id` *'\"|&");
    }

    void theOpenerGetsTheDocumentAsOneArgument() {
        QFETCH(QString, document);
        OpenerFolder path;
        path.InstallOpener("exit 0");
        QCOMPARE(openAndWait(document), kOpened);
        QCOMPARE(path.Recorded(), QStringList({"1", document}));
    }

    void theOpenersExitDecides_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("opened");
        QTest::newRow("exit 0") << QByteArray("exit 0") << true;
        QTest::newRow("exit 1, handler failed") << QByteArray("exit 1") << false;
        QTest::newRow("exit 3, no handler registered") << QByteArray("exit 3") << false;
        QTest::newRow("killed") << QByteArray("kill -KILL $$") << false;
    }

    void theOpenersExitDecides() {
        QFETCH(QByteArray, body);
        QFETCH(bool, opened);
        OpenerFolder path;
        path.InstallOpener(body);
        QCOMPARE(openAndWait(kMailLink), opened ? kOpened : kNotOpened);
        QCOMPARE(path.Recorded().size(), 2);
    }

    void noOpenerOnPathFails() {
        OpenerFolder path;
        QCOMPARE(openAndWait(kMailLink), kNotOpened);
    }

    // Only PATH is searched: an xdg-open in the current folder is never run.
    void anOpenerInTheCurrentFolderIsNotUsed() {
        OpenerFolder current;
        current.InstallOpener("exit 0");
        OpenerFolder path;
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QFileInfo(current.RecordPath()).path()));
        const QString outcome = openAndWait(kMailLink);
        QDir::setCurrent(saved);
        QCOMPARE(outcome, kNotOpened);
        QVERIFY(current.Recorded().isEmpty());
    }

    // Without a desktop environment xdg-open waits for the handler it started.
    void anOpenerStillRunningAfterItsPatienceCountsAsOpened() {
        OpenerFolder path;
        path.InstallOpener("exec /bin/sleep 60");
        QCOMPARE(openAndWait(kMailLink, 15000), kOpened);
    }

    void theOutcomeArrivesLaterAndOnlyWhileTheContextLives() {
        vcl::SetShellHandler([](const QString&) { return false; });
        int calls = 0;
        auto context = std::make_unique<QObject>();
        vcl::ShellExecute(kMailLink, context.get(), [&calls](bool) { ++calls; });
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);

        vcl::ShellExecute(kMailLink, context.get(), [&calls](bool) { ++calls; });
        context.reset();
        QTest::qWait(50);
        QCOMPARE(calls, 1);
        vcl::SetShellHandler({});
    }

    void twoDocumentsAtOnceGetTheirOwnOutcomes() {
        OpenerFolder path;
        path.InstallOpener("case \"$1\" in *fail*) /bin/sleep 0.3; exit 1;; esac; exit 0");
        QObject context;
        std::optional<bool> slow, quick;
        vcl::ShellExecute("https://example.org/fail", &context,
                          [&](bool opened) { slow = opened; });
        vcl::ShellExecute("https://example.org/ok", &context, [&](bool opened) { quick = opened; });
        QTRY_VERIFY(slow.has_value() && quick.has_value());
        QCOMPARE(*slow, false);
        QCOMPARE(*quick, true);
    }
};

TARVIK_FORM_TEST_MAIN(ShellTest)
#include "tst_shell.moc"
