// Prints the strings of its own environment block, one a line, as the program reads them.
#include <cstdio>

#include "vcl/EnvironmentBlock.h"

int main() {
    for (const std::string_view s : vcl::EnvironmentBlock::FromProcess().Strings()) {
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
