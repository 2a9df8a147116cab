// The About box of the real program on a display, for the end-to-end test: both forms are
// created as the program creates them, the main window is shown, and the About box is then
// shown modally, as the About command shows it, as many times as the one argument says (1 by
// default). Each showing's result is printed on a line of its own ("result 1"); after the last
// the main window is closed and the program ends.
#include "Tarvik01.h"
#include "Tarvik02.h"
#include "vcl/Forms.h"

#include <QIcon>
#include <QTimer>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    vcl::TApplication application(argc, argv);
    const int showings = argc > 1 ? std::stoi(argv[1]) : 1;
    application.setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    application.CreateForm<TMainWindow>();
    application.CreateForm<TAboutBox>();
    QTimer::singleShot(0, [showings] {
        for (int i = 0; i < showings; ++i) {
            std::cout << "result " << AboutBox->ShowModal() << std::endl;
        }
        MainWindow->close();
    });
    application.Run();
    application.DestroyForms();
    return 0;
}
