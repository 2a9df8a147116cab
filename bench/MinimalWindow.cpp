// The yardsticks for the program's start-up: the least a Qt 6 Widgets program does to put a main
// window with the program's title on the screen. With "--menu" the window also has a menu bar of
// one menu, so that it must lay out text, and so start the font system, before it can be shown.
// With "--table" it lays out what the program's window lays out: a menu bar of the program's
// four menus and a two-column table headed "Name" and "Value" that holds the environment's
// strings, one a row.

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringList>
#include <QTableWidget>

#include <unistd.h>

#include <cstring>

namespace {

QTableWidget* EnvironmentTable(QWidget* parent) {
    auto* table = new QTableWidget(0, 2, parent);
    table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    table->verticalHeader()->hide();
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        const qsizetype nameLength = equals != nullptr ? equals - *entry : 0;
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(QString::fromLocal8Bit(*entry, nameLength)));
        table->setItem(row, 1,
                       new QTableWidgetItem(QString::fromLocal8Bit(
                           equals != nullptr ? equals + 1 : *entry + nameLength)));
    }
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Display DOS Environment variables"));
    const bool menu = argc > 1 && std::strcmp(argv[1], "--menu") == 0;
    const bool table = argc > 1 && std::strcmp(argv[1], "--table") == 0;
    if (menu) {
        window.menuBar()->addMenu(QStringLiteral("&File"));
    }
    if (table) {
        for (const char* title : {"&File", "&Edit", "&Options", "&Help"}) {
            window.menuBar()->addMenu(QString::fromLatin1(title));
        }
        window.setCentralWidget(EnvironmentTable(&window));
    }
    window.show();
    return application.exec();
}
