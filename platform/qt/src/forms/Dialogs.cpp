#include "vcl/Dialogs.h"

#include "CentredMessageBox.h"
#include "vcl/Forms.h"

#include <QPushButton>

namespace vcl {
namespace {

MessageHandler& installedHandler() {
    static MessageHandler handler;
    return handler;
}

int unattended = 0;

QMessageBox::Icon iconFor(TMsgDlgType type) {
    return type == TMsgDlgType::mtError ? QMessageBox::Critical : QMessageBox::NoIcon;
}

int resultOf(TMsgDlgBtn button) {
    return button == TMsgDlgBtn::mbOK ? mrOk : mrCancel;
}

}  // namespace

void SetMessageHandler(MessageHandler handler) {
    installedHandler() = std::move(handler);
}

UnattendedMessages::UnattendedMessages() {
    ++unattended;
}

UnattendedMessages::~UnattendedMessages() {
    --unattended;
}

int ShowMessageBox(const MessageRequest& request) {
    if (unattended > 0) {
        return resultOf(request.defaultButton);
    }
    if (installedHandler()) {
        return installedHandler()(request);
    }
    CentredMessageBox box(iconFor(request.type), request.caption, request.text);
    std::vector<std::pair<QPushButton*, TMsgDlgBtn>> buttons;
    for (TMsgDlgBtn button : request.buttons) {
        const bool ok = button == TMsgDlgBtn::mbOK;
        QPushButton* pushButton = box.addButton(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        pushButton->setText(ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        pushButton->setIcon(QIcon());  // some desktop themes give standard buttons icons
        buttons.emplace_back(pushButton, button);
        if (button == request.defaultButton) {
            box.setDefaultButton(pushButton);
        }
        if (button == request.escapeButton) {
            box.setEscapeButton(pushButton);
        }
    }
    box.exec();
    for (const auto& [pushButton, button] : buttons) {
        if (box.clickedButton() == pushButton) {
            return resultOf(button);
        }
    }
    return resultOf(request.escapeButton);
}

void ShowMessage(const QString& text) {
    MessageRequest request;
    request.caption = ApplicationTitle();
    request.text = text;
    ShowMessageBox(request);
}

}  // namespace vcl
