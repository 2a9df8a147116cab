#pragma once

#include "vcl/TFont.h"

#include <QObject>

namespace vcl {

// The font chooser component. Its Font is the master copy of the font it edits; the form that
// owns it copies that font wherever it is shown.
class TFontDialog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    TFont Font;
};

}  // namespace vcl
