#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace vcl {

// The error box has the stop icon; the plain message (mtCustom) none.
enum class TMsgDlgType { mtError, mtCustom };
enum class TMsgDlgBtn { mbOK, mbCancel };

// Dialog results: 1 for "OK", 2 for "Cancel" and for a box closed through its title bar.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// One modal message box, as the program asks for it.
struct MessageRequest {
    QString caption;
    QString text;
    TMsgDlgType type = TMsgDlgType::mtCustom;
    std::vector<TMsgDlgBtn> buttons{TMsgDlgBtn::mbOK};
    TMsgDlgBtn defaultButton = TMsgDlgBtn::mbOK;
    TMsgDlgBtn escapeButton = TMsgDlgBtn::mbOK;
};

// Answers a request instead of showing it; returns the result the user would have given.
using MessageHandler = std::function<int(const MessageRequest&)>;

// Routes every message box to handler until it is reset with an empty handler. Tests use it to
// answer dialogs in advance and to see what would have been shown.
void SetMessageHandler(MessageHandler handler);

// While one lives, no message box is shown: each request is answered with its default button,
// as when nobody may be asked (a session that ends without interaction). They nest.
class UnattendedMessages {
public:
    UnattendedMessages();
    ~UnattendedMessages();
    UnattendedMessages(const UnattendedMessages&) = delete;
    UnattendedMessages& operator=(const UnattendedMessages&) = delete;

    // Whether an error box (mtError) was answered unseen while this object lived: something
    // failed that nobody was told of.
    bool ErrorsAnswered() const;

private:
    int errorsBefore_;
};

// Shows request modally and returns mrOk or mrCancel. The box's whole frame comes up centred on
// the primary screen, and the box is wide enough for its caption. Closing the box through its
// title bar gives the result of the escape button.
int ShowMessageBox(const MessageRequest& request);

// Ends the message box shown last (the innermost, where boxes nest) as a click on its button
// would end it: its ShowMessageBox returns that button's result. False, and nothing changes,
// when no box is shown or the box has no such button.
bool AnswerMessageBox(TMsgDlgBtn button);

// The plain message: text with one "OK" button and no icon, under the application's title.
void ShowMessage(const QString& text);

}  // namespace vcl
