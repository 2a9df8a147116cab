#include "Tarvik01.h"
#include "Tarvik02.h"
#include "vcl/Forms.h"

#include <QIcon>

int main(int argc, char** argv) {
    vcl::TApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    application.CreateForm<TMainWindow>();
    application.CreateForm<TAboutBox>();
    application.Run();
    application.DestroyForms();
    return 0;
}
