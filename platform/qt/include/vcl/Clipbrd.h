#pragma once

#include <string_view>

namespace vcl {

// Replaces what the clipboard holds with text: its plain-text form (text/plain) carries the
// bytes as they are, whatever they are; where they are valid text in the locale's codeset, a
// Unicode form (UTF-8) is offered as well, so that every program can paste it. Nothing is
// reported when the system refuses.
void SetClipboardText(std::string_view text);

}  // namespace vcl
