// The yardstick for the program's start-up: the least a Qt 6 Widgets program does to put a main
// window with the program's title on the screen. With the argument "--menu" the window also has
// a menu bar of one menu, so that it must lay out text, and so start the font system, before it
// can be shown, as every window with text must.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Display DOS Environment variables"));
    if (argc > 1 && std::strcmp(argv[1], "--menu") == 0) {
        window.menuBar()->addMenu(QStringLiteral("&File"));
    }
    window.show();
    return application.exec();
}
