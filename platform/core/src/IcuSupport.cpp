/*
 * Bridges the collator to ICU: sizes become 32-bit lengths, error codes become exceptions, and
 * comparisons become -1, 0 or +1.
 */
#include "IcuSupport.h"

#include <unicode/coll.h>

#include <climits>
#include <new>
#include <string>

#include "vcl/Exception.h"

namespace vcl {

int32_t IcuLength(std::size_t size) {
    // 2147483647 still passes; 2147483648 would narrow to a negative length, which ICU reads as
    // NUL-terminated text.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        throw Exception("Text too long for ICU");
    }
    return static_cast<int32_t>(size);
}

void ThrowIcuFailure(const char* what, UErrorCode error) {
    if (error == U_MEMORY_ALLOCATION_ERROR) {
        throw std::bad_alloc();
    }
    throw Exception(std::string(what) + " failed: " + u_errorName(error));
}

int Collate(const UCollator* collator, std::u16string_view a, std::u16string_view b) {
    UErrorCode error = U_ZERO_ERROR;
    // Only views the C handle as its C++ class; ownership stays with the caller.
    const UCollationResult result = icu::Collator::fromUCollator(collator)->compare(
        a.data(), IcuLength(a.size()), b.data(), IcuLength(b.size()), error);
    // Comes before result is read, so a failed comparison never passes for equality.
    CheckIcu("Collating", error);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

}  // namespace vcl
