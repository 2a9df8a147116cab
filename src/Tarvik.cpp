#include "Tarvik01.h"
#include "Tarvik02.h"
#include "vcl/Forms.h"

#include <QIcon>
#include <QPixmap>

int main(int, char** argv) {
    // The program takes no command-line arguments. Qt gets the program's name alone, so that
    // none of Qt's own options (-reverse, -display, -platform, -style, -qwindowgeometry...)
    // takes effect; Qt's environment variables still choose the platform and the display.
    int argc = argv[0] != nullptr ? 1 : 0;
    char* nameOnly[] = {argv[0], nullptr};
    vcl::TApplication application(argc, nameOnly);
    // The icon holds one image. Naming its format spares Qt from reading the MIME database to
    // learn the type of a resource name without a suffix.
    application.setWindowIcon(QIcon(QPixmap(QStringLiteral(":/MAINICON"), "PNG")));
    application.CreateForm<TMainWindow>();
    application.CreateForm<TAboutBox>();
    application.Run();
    application.DestroyForms();
    return 0;
}
