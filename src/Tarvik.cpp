#include "Tarvik01.h"
#include "Tarvik02.h"
#include "vcl/Forms.h"

#include <QIcon>
#include <QPixmap>

int main(int argc, char** argv) {
    vcl::TApplication application(argc, argv);
    // The icon holds one image. Naming its format spares Qt from reading the MIME database to
    // learn the type of a resource name without a suffix.
    application.setWindowIcon(QIcon(QPixmap(QStringLiteral(":/MAINICON"), "ICO")));
    application.CreateForm<TMainWindow>();
    application.CreateForm<TAboutBox>();
    application.Run();
    application.DestroyForms();
    return 0;
}
