#include "vcl/Menus.h"

#include <QAction>

namespace vcl {
namespace {

constexpr TShortCut kShift = 0x2000;
constexpr TShortCut kCtrl = 0x4000;
constexpr TShortCut kAlt = 0x8000;
constexpr int kFirstFunctionKey = 0x70;  // F1
constexpr int kFunctionKeys = 24;

// Qt's key for the key of a shortcut, or 0 when it has none here.
int keyFor(int keyCode) {
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')) {
        return keyCode;  // Qt numbers these keys by their characters too
    }
    if (keyCode >= kFirstFunctionKey && keyCode < kFirstFunctionKey + kFunctionKeys) {
        return Qt::Key_F1 + (keyCode - kFirstFunctionKey);
    }
    return 0;
}

QString keyName(int keyCode) {
    if (keyCode >= kFirstFunctionKey) {
        return QStringLiteral("F%1").arg(keyCode - kFirstFunctionKey + 1);
    }
    return QString(QChar(keyCode));
}

}  // namespace

QKeySequence ShortCutToKey(TShortCut shortCut) {
    const int key = keyFor(shortCut & 0xFF);
    if (key == 0) {
        return {};
    }
    int modifiers = 0;
    modifiers |= (shortCut & kShift) ? int(Qt::SHIFT) : 0;
    modifiers |= (shortCut & kCtrl) ? int(Qt::CTRL) : 0;
    modifiers |= (shortCut & kAlt) ? int(Qt::ALT) : 0;
    return QKeySequence(modifiers | key);
}

QString ShortCutToText(TShortCut shortCut) {
    const int keyCode = shortCut & 0xFF;
    if (keyFor(keyCode) == 0) {
        return {};
    }
    QString text;
    text += (shortCut & kShift) ? QStringLiteral("Shift+") : QString();
    text += (shortCut & kCtrl) ? QStringLiteral("Ctrl+") : QString();
    text += (shortCut & kAlt) ? QStringLiteral("Alt+") : QString();
    return text + keyName(keyCode);
}

// A menu shows the text of an item's key sequence after its caption by itself, and only then
// does a screen reader get the caption alone as the item's name, with the shortcut as its key
// binding. Where Qt would name the keys otherwise, the item's own text follows a tab instead.
void BindShortCut(QAction& item) {
    const QVariant value = item.property("ShortCut");
    if (!value.isValid()) {
        return;
    }
    const auto shortCut = TShortCut(value.toUInt());
    const QKeySequence key = ShortCutToKey(shortCut);
    const QString text = ShortCutToText(shortCut);
    item.setShortcut(key);
    item.setShortcutContext(Qt::WindowShortcut);
    if (key.toString(QKeySequence::NativeText) != text) {
        item.setText(item.text() + QLatin1Char('\t') + text);
    }
}

}  // namespace vcl
