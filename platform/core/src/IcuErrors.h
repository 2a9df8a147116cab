#pragma once

#include <unicode/utypes.h>

#include <cstddef>
#include <cstdint>

namespace vcl {

// size as ICU takes a length. Throws vcl::Exception("Text too long for ICU") from 2 GiB on.
int32_t IcuLength(std::size_t size);

// Throws std::bad_alloc for U_MEMORY_ALLOCATION_ERROR, otherwise vcl::Exception naming what
// failed and ICU's error name.
[[noreturn]] void ThrowIcuFailure(const char* what, UErrorCode error);

// Throws as ThrowIcuFailure when error is a failure; warnings pass.
inline void CheckIcu(const char* what, UErrorCode error) {
    if (U_FAILURE(error)) {
        ThrowIcuFailure(what, error);
    }
}

}  // namespace vcl
