// The clipboard's text under a codeset in which some bytes are no text (GBK): the bytes go as
// they are, and the text, as platforms that put text/plain on the system clipboard as Unicode
// read it, is the text the grid shows, never the bytes read as UTF-8.
#include "FormTestSupport.h"
#include "Tarvik01.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>

class ClipboardTextTest : public QObject {
    Q_OBJECT

private slots:
    void copy_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unicodeForm");
        QTest::newRow("text") << QByteArray("A=\xc4\xe3\xba\xc3") << QString::fromUtf8("A=你好\r\n")
                              << true;
        // A lead byte before the carriage return begins no character.
        QTest::newRow("a byte that is no text") << QByteArray("A=\xc4\xe3\xba\xc3\xc4")
                                                << QString::fromUtf8("A=你好\uFFFD\r\n") << false;
    }

    void copy() {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QFETCH(bool, unicodeForm);
        FakeEnvironment environment{{line.toStdString()}};
        TMainWindow window(environment.Source());
        window.show();
        window.MnuEditCopy->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->data("text/plain"), line + "\r\n");
        QCOMPARE(data->hasFormat("text/plain;charset=utf-8"), unicodeForm);
        QCOMPARE(data->text(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "zh_CN.GBK");
    vcl::TApplication application(argc, argv);
    const ProgramFolder folder;
    ClipboardTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboardtext.moc"
