/*
 * Takes locale names apart and finds the environment variable that supplies one.
 */
#include "PosixLocale.h"

#include <cstdlib>

namespace vcl {

PosixLocale SplitPosixLocale(std::string_view name) {
    // The modifier goes first, so a dot within it is not taken for the codeset's:
    // "de_DE.UTF-8@euro" gives "de_DE" and "UTF-8".
    const std::string_view base = name.substr(0, name.find('@'));
    const std::size_t dot = base.find('.');
    std::string_view language = base.substr(0, dot);
    const std::string_view codeset = dot == std::string_view::npos ? "" : base.substr(dot + 1);
    // Compared without the codeset, so "C.UTF-8" loses its language but keeps "UTF-8".
    if (language == "C" || language == "POSIX") {
        language = {};
    }
    return {std::string(language), std::string(codeset)};
}

std::string FirstLocaleVariable(std::initializer_list<const char*> variables) {
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

}  // namespace vcl
