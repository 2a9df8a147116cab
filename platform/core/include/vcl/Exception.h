#pragma once

#include <stdexcept>

namespace vcl {

// The class library's exception: every failure this layer reports itself is one of these.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vcl
