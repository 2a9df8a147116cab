/*
 * Answers a message request by the first route that applies: without a box while an
 * UnattendedMessages object lives, then by the installed handler, then by a modal box. Boxes being
 * shown stand on a stack, so that code running inside a box's event loop can press a button of the
 * innermost one through AnswerMessageBox.
 */
#include "vcl/Dialogs.h"

#include "CentredMessageBox.h"
#include "vcl/Forms.h"

#include <QPushButton>

#include <utility>
#include <vector>

namespace vcl {
namespace {

MessageHandler& installedHandler() {
    static MessageHandler handler;
    return handler;
}

// A count, not a flag: with two objects nested, the end of the inner one leaves 1, and messages
// still go unshown.
int unattended = 0;
// Only ever grows; each UnattendedMessages compares it with the value it found when it was made.
int errorsAnsweredUnattended = 0;

QMessageBox::Icon iconFor(TMsgDlgType type) {
    return type == TMsgDlgType::mtError ? QMessageBox::Critical : QMessageBox::NoIcon;
}

int resultOf(TMsgDlgBtn button) {
    return button == TMsgDlgBtn::mbOK ? mrOk : mrCancel;
}

int answerUnattended(const MessageRequest& request) {
    if (request.type == TMsgDlgType::mtError) {
        ++errorsAnsweredUnattended;
    }
    return resultOf(request.defaultButton);
}

// A box on the screen, with the program's button behind each of its push buttons.
struct ShownBox {
    QMessageBox* box;
    std::vector<std::pair<QPushButton*, TMsgDlgBtn>> buttons;
};

// The boxes being shown, the innermost last.
std::vector<ShownBox*> shownBoxes;

// Holds a box among those shown while it lives.
class Showing {
public:
    explicit Showing(ShownBox& shown) { shownBoxes.push_back(&shown); }
    // Takes off the last entry, whichever it is, so showings must end in the reverse order of
    // their start, as nested modal loops do.
    ~Showing() { shownBoxes.pop_back(); }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;
};

void addButtons(const MessageRequest& request, ShownBox& shown) {
    for (TMsgDlgBtn button : request.buttons) {
        const bool ok = button == TMsgDlgBtn::mbOK;
        QPushButton* pushButton = shown.box->addButton(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        pushButton->setText(ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        pushButton->setIcon(QIcon());  // some desktop themes give standard buttons icons
        shown.buttons.emplace_back(pushButton, button);
        if (button == request.defaultButton) {
            shown.box->setDefaultButton(pushButton);
        }
        if (button == request.escapeButton) {
            shown.box->setEscapeButton(pushButton);
        }
    }
}

}  // namespace

void SetMessageHandler(MessageHandler handler) {
    installedHandler() = std::move(handler);
}

UnattendedMessages::UnattendedMessages() : errorsBefore_(errorsAnsweredUnattended) {
    ++unattended;
}

UnattendedMessages::~UnattendedMessages() {
    --unattended;
}

bool UnattendedMessages::ErrorsAnswered() const {
    // With 2 errors counted at construction and one more answered since, 3 > 2 holds. Errors met
    // under a nested object count for the outer one too.
    return errorsAnsweredUnattended > errorsBefore_;
}

int ShowMessageBox(const MessageRequest& request) {
    if (unattended > 0) {
        return answerUnattended(request);
    }
    if (installedHandler()) {
        return installedHandler()(request);
    }
    CentredMessageBox box(iconFor(request.type), request.caption, request.text);
    ShownBox shown{&box, {}};
    addButtons(request, shown);
    {
        // The inner scope takes the box off the stack as soon as its loop ends, before its answer
        // is read.
        const Showing showing(shown);
        box.exec();
    }
    for (const auto& [pushButton, button] : shown.buttons) {
        if (box.clickedButton() == pushButton) {
            return resultOf(button);
        }
    }
    // A box that ended with none of these buttons recorded as clicked counts as escaped.
    return resultOf(request.escapeButton);
}

bool AnswerMessageBox(TMsgDlgBtn button) {
    if (shownBoxes.empty()) {
        return false;
    }
    // Only the innermost box is tried: where it lacks the button, the answer is false, even if a
    // box beneath has it.
    for (const auto& [pushButton, shownButton] : shownBoxes.back()->buttons) {
        if (shownButton == button) {
            pushButton->click();
            return true;
        }
    }
    return false;
}

void ShowMessage(const QString& text) {
    MessageRequest request;
    request.caption = ApplicationTitle();
    request.text = text;
    ShowMessageBox(request);
}

}  // namespace vcl
