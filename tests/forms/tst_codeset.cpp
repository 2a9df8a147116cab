// The grid, the screen reader and the clipboard under a locale whose codeset is not UTF-8: text
// shows as the text it is, and only bytes invalid in the codeset show as U+FFFD.
#include "FormTestSupport.h"
#include "Tarvik01.h"
#include "vcl/TStringGrid.h"
#include "vcl/VisibleText.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>

#include <memory>

class CodesetTest : public QObject {
    Q_OBJECT

private slots:
    void cellsShowTheLocalesText() {
        FakeEnvironment environment{{"CAF\xC9=caf\xE9", "Z=\x80\xFF"}};
        TMainWindow window(environment.Source());
        window.show();
        const QAbstractItemModel& cells = *window.StringGrid->model();
        QCOMPARE(cells.index(0, 0).data().toString(), QString::fromUtf8("CAFÉ"));
        QCOMPARE(cells.index(0, 1).data(Qt::AccessibleTextRole).toString(),
                 QString::fromUtf8("café"));
        // In ISO-8859-1 every byte is a character; 0x80 is a C1 control.
        QCOMPARE(cells.index(1, 1).data().toString(), QString::fromUtf8("\u0080ÿ"));
    }

    void theClipboardGetsTheBytesAndTheirText() {
        FakeEnvironment environment{{"CAF\xC9=1"}};
        TMainWindow window(environment.Source());
        window.show();
        window.MnuEditCopy->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->data("text/plain"), QByteArray("CAF\xC9=1\r\n"));
        QCOMPARE(QString::fromUtf8(data->data("text/plain;charset=utf-8")),
                 QString::fromUtf8("CAFÉ=1\r\n"));
    }

    void messagesDecodeAlike() {
        QCOMPARE(vcl::FromAnsi("Unable to write to /tmp/caf\xE9/Tarvik.ini"),
                 QString::fromUtf8("Unable to write to /tmp/café/Tarvik.ini"));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "de_DE.ISO-8859-1");
    vcl::TApplication application(argc, argv);
    const ProgramFolder folder;
    CodesetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_codeset.moc"
