#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

// The About dialog: created once at start-up, after the main window, and hidden until shown.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

// The one About box; set as soon as it is being built, cleared when it is gone.
extern TAboutBox* AboutBox;
