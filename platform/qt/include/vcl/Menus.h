#pragma once

#include <QKeySequence>
#include <QString>

#include <cstdint>

class QAction;

namespace vcl {

// A menu item's shortcut as the form definition numbers it: the low byte is the key (a letter or
// a digit as its upper-case character, F1 to F24 as 0x70 to 0x87), the bits 0x2000, 0x4000 and
// 0x8000 add Shift, Ctrl and Alt. 0 is none.
using TShortCut = std::uint16_t;

// The key sequence that triggers shortCut: empty for 0, and for a key other than a letter, a
// digit or F1 to F24 (the only keys shortcuts here are made of).
QKeySequence ShortCutToKey(TShortCut shortCut);

// The text a menu item shows for shortCut: "Shift+", "Ctrl+" and "Alt+", in this order for the
// flags set, then the key's name: a letter or digit as itself, a function key as "F1" to "F24".
// Empty when ShortCutToKey is.
QString ShortCutToText(TShortCut shortCut);

// Gives item the shortcut its "ShortCut" property holds, if any: the key sequence triggers it
// while its window is active, and the menu shows ShortCutToText after the caption. The item's
// text stays its caption, which is then its accessible name, unless Qt would write the keys
// otherwise: then the text is the caption, a tab and ShortCutToText.
void BindShortCut(QAction& item);

}  // namespace vcl
