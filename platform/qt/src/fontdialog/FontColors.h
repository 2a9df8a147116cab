#pragma once

#include "vcl/TFont.h"

#include <QString>

#include <vector>

namespace vcl {

// A text colour the font dialog offers, under the name it shows.
struct ColorChoice {
    TColor color;
    QString name;
};

// The 16 standard colours, Black to White, then current when it is none of them: a system colour
// under its name ("Window text" for clWindowText), any other colour as "Custom".
std::vector<ColorChoice> ColorChoicesFor(TColor current);

}  // namespace vcl
