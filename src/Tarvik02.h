#pragma once

#include "vcl/TModalForm.h"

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
