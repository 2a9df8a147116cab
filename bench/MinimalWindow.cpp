// The yardstick for the program's start-up: the least a Qt 6 Widgets program does to put a main
// window with the program's title on the screen.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Display DOS Environment variables"));
    window.show();
    return application.exec();
}
