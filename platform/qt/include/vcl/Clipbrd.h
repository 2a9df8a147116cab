#pragma once

#include <string_view>

namespace vcl {

// Replaces what the clipboard holds with text: its plain-text form (text/plain) carries the
// bytes as they are, whatever they are; where they are valid text in the locale's codeset, a
// Unicode form (text/plain;charset=utf-8) is offered as well. On X11 each standard target
// carries the text in its own encoding (UTF8_STRING, STRING, TEXT, COMPOUND_TEXT), bytes that
// are no text shown as U+FFFD as in the grid. Where the platform puts text/plain on the system
// clipboard as Unicode text (Wayland), that text is the one the grid shows. Nothing is
// reported when the system refuses.
void SetClipboardText(std::string_view text);

}  // namespace vcl
