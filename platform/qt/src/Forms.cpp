#include "vcl/Forms.h"

#include "vcl/Dialogs.h"

#include <QToolTip>

namespace vcl {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TApplication::~TApplication() {
    DestroyForms();
}

void TApplication::Run() {
    if (QWidget* mainForm = MainForm()) {
        mainForm->show();
    }
    exec();
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        forms_.back()->hide();
        forms_.pop_back();
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return false;
}

void TForm::SetShowHint(bool show) {
    showHint_ = show;
    if (!show) {
        QToolTip::hideText();
    }
}

bool HintsShownFor(const QWidget& control) {
    const auto* form = qobject_cast<const TForm*>(control.window());
    return form == nullptr || form->ShowHint();
}

void ShowException(const std::exception& error) {
    MessageRequest request;
    request.caption = QApplication::applicationDisplayName();
    request.text = QString::fromLocal8Bit(error.what());
    request.type = TMsgDlgType::mtError;
    ShowMessageBox(request);
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

}  // namespace vcl
