#include "Tarvik02.h"

#include "BuildSettings.h"
#include "ui_AboutBox.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Shell.h"

TAboutBox* AboutBox = nullptr;

namespace {

// One blank after the colon: the link goes out exactly as the program has always sent it.
QString mailLink() {
    return QStringLiteral("mailto: ") + QString::fromUtf8(kContactEmail) +
           QStringLiteral("?subject=About Tarvik v1.1");
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : vcl::TModalForm(parent), ui(new Ui::TAboutBox) {
    AboutBox = this;
    ui->setupUi(this);
    connect(ui->Email, &vcl::TLabel::Click, this, &TAboutBox::EmailClick);
    connect(ui->URL, &vcl::TLabel::Click, this, &TAboutBox::URLClick);
    vcl::RunGuarded([this] { FormCreate(); });
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this) {
        AboutBox = nullptr;
    }
}

void TAboutBox::FormCreate() {
    ui->ProgIcon->SetPicture(QApplication::windowIcon().pixmap(ui->ProgIcon->size(), 1.0));
    ui->ProgIdn->setText(QStringLiteral("Tarvik v1.1 - Feb 06 2000"));
    ui->ProgTitle->setText(QStringLiteral("Display DOS Environment variables"));
    ui->ProgTarget->setText(QStringLiteral("Windows 95/NT"));
    ui->Copyright->setText(QString::fromUtf8(kCopyrightNotice));
    ui->Email->setText(QString::fromUtf8(kContactEmail));
    ui->URL->setText(QString::fromUtf8(kWebPage));
}

void TAboutBox::EmailClick() {
    vcl::ShellExecute(mailLink(), this, [](bool opened) {
        if (!opened) {
            vcl::ShowMessage(QStringLiteral("failed to create e-mail"));
        }
    });
}

void TAboutBox::URLClick() {
    vcl::ShellExecute(QString::fromUtf8(kWebPage), this, [](bool opened) {
        if (!opened) {
            vcl::ShowMessage(QStringLiteral("failed to launch web browser"));
        }
    });
}
