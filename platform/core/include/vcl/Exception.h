#pragma once

#include <stdexcept>

namespace vcl {

// The layer's exception: every failure it reports itself is one of these, and the program's
// handlers report it in an error box.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vcl
