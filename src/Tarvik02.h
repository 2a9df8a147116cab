#pragma once

#include "vcl/TModalForm.h"

#include <QString>

#include <memory>

namespace Ui {
class TAboutBox;
}

// The About dialog: the program's identification lines and its mail and web links. Created
// once at start-up, after the main window, and hidden until shown with ShowModal.
class TAboutBox : public vcl::TModalForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

private:
    void FormCreate();
    void EmailClick();
    void URLClick();

    std::unique_ptr<Ui::TAboutBox> ui;
};

// The one About box; set as soon as it is being built, cleared when it is gone.
extern TAboutBox* AboutBox;

// The mail link to address: "mailto: " (the scheme, a colon and one blank), the address and
// "?subject=About Tarvik v1.1", one text handed to the desktop as it stands.
QString MailLink(const QString& address);

// The web page address page as a well-formed URI: blanks and text outside ASCII percent-encoded,
// a host name outside ASCII in its ASCII form. Empty, which no desktop opens, when page cannot be
// read as a URI at all.
QString WebLink(const QString& page);
