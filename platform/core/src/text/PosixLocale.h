#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vcl {

// A POSIX locale name, language[_territory][.codeset][@modifier], split into what ICU needs.
struct PosixLocale {
    std::string language;  // language[_territory]; "" for "C", "POSIX" and ""
    std::string codeset;   // "" when the name has none
};

// The parts of name; the modifier is dropped. Never fails: any text is some name.
PosixLocale SplitPosixLocale(std::string_view name);

// The value of the first of variables that is set and not empty; "" when none is.
std::string FirstLocaleVariable(std::initializer_list<const char*> variables);

}  // namespace vcl
