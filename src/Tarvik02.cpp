/*
 * Fills the About dialog once, while it is being built, and from then on only answers clicks on
 * its two link labels. A click builds its link afresh from the build settings rather than from the
 * label's text, and passes it to the desktop with the message to show on failure.
 */
#include "Tarvik02.h"

#include "BuildSettings.h"
#include "ui_AboutBox.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Shell.h"

#include <QUrl>

TAboutBox* AboutBox = nullptr;

namespace {

// Hands link to the desktop, and message to the user when the desktop cannot open it.
void openLink(const QString& link, QObject* context, const QString& message) {
    // The callback holds its own copy of message, since the callers pass a temporary that is gone
    // once their statement ends.
    vcl::ShellExecute(link, context, [message](bool opened) {
        if (!opened) {
            vcl::ShowMessage(message);
        }
    });
}

}  // namespace

QString MailLink(const QString& address) {
    return QStringLiteral("mailto: ") + address + QStringLiteral("?subject=About Tarvik v1.1");
}

QString WebLink(const QString& page) {
    const QUrl url(page, QUrl::TolerantMode);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : QString();
}

TAboutBox::TAboutBox(QWidget* parent) : vcl::TModalForm(parent), ui(new Ui::TAboutBox) {
    AboutBox = this;
    ui->setupUi(this);
    connect(ui->Email, &vcl::TLabel::Click, this, &TAboutBox::EmailClick);
    connect(ui->URL, &vcl::TLabel::Click, this, &TAboutBox::URLClick);
    vcl::RunGuarded([this] { FormCreate(); });
}

// Defined here because deleting ui needs the complete Ui::TAboutBox, which the header only
// declares.
TAboutBox::~TAboutBox() {
    // A box that a later one has replaced leaves the newer pointer alone.
    if (AboutBox == this) {
        AboutBox = nullptr;
    }
}

void TAboutBox::FormCreate() {
    // The icon is read just this once, so the application's icon must be set before the box is
    // created.
    ui->ProgIcon->SetPicture(QApplication::windowIcon().pixmap(ui->ProgIcon->size(), 1.0));
    ui->ProgIdn->setText(QStringLiteral("Tarvik v1.1 - Feb 06 2000"));
    ui->ProgTitle->setText(QStringLiteral("Display DOS Environment variables"));
    ui->ProgTarget->setText(QStringLiteral("Windows 95/NT"));
    ui->Copyright->setText(QString::fromUtf8(kCopyrightNotice));
    ui->Email->setText(QString::fromUtf8(kContactEmail));
    ui->URL->setText(QString::fromUtf8(kWebPage));
}

void TAboutBox::EmailClick() {
    openLink(MailLink(QString::fromUtf8(kContactEmail)), this,
             QStringLiteral("failed to create e-mail"));
}

void TAboutBox::URLClick() {
    openLink(WebLink(QString::fromUtf8(kWebPage)), this,
             QStringLiteral("failed to launch web browser"));
}
