#pragma once

#include <unicode/ucol.h>
#include <unicode/utypes.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Checked forms of the ICU calls that the decoder and the collator share.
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

// -1, 0 or +1 as collator orders a before, equal to or after b. Unlike ucol_strcoll, which
// answers "equal" when it fails, throws as ThrowIcuFailure.
int Collate(const UCollator* collator, std::u16string_view a, std::u16string_view b);

// Collate for texts in UTF-8, which must be valid: no decoding needed.
int CollateUtf8(const UCollator* collator, std::string_view a, std::string_view b);

// True when bytes is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes) noexcept;

}  // namespace vcl
