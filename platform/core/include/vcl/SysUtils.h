#pragma once

#include <string_view>

namespace vcl {

// s read as a 32-bit integer, or def when it is none. Leading spaces are skipped; then either
// "$" and one or more hexadecimal digits (either case) whose value fits in 32 bits, taken as two's
// complement ("$FFFFFFFF" is -1), or an optional "+" or "-" and one or more decimal digits within
// -2147483648..2147483647. Anything else gives def: empty text, any other character (a trailing
// space too), a sign before "$", a "0x" prefix, a value beyond 32 bits.
int StrToIntDef(std::string_view s, int def);

}  // namespace vcl
