#include "Tarvik02.h"

#include "ui_AboutBox.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui(new Ui::TAboutBox) {
    AboutBox = this;
    ui->setupUi(this);
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this) {
        AboutBox = nullptr;
    }
}
