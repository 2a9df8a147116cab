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

// The mail link to address with subject, as a mailto URI: every character of address that the
// URI's addr-spec cannot hold as it is (blanks, "%", "/", "?", "#", "&", "=", ",", ";", quotes,
// an "@" inside quotes, text outside ASCII as UTF-8...) percent-encoded, and subject in full in
// its subject field, a blank as "%20".
QString MailLink(const QString& address, const QString& subject);

// The web page address page as a well-formed URI: blanks and text outside ASCII percent-encoded,
// a host name outside ASCII in its ASCII form. Empty, which no desktop opens, when page cannot be
// read as a URI at all.
QString WebLink(const QString& page);
