/*
 * Carries collation, codeset and Unicode calls to ICU and turns its error codes into exceptions or
 * null handles. Each function starts its own error code at U_ZERO_ERROR, because ICU calls return
 * at once when handed a code that already holds a failure. Lengths of whole texts pass through
 * IcuLength, since ICU counts in int32_t.
 */
#include "IcuSupport.h"

#include <unicode/coll.h>
#include <unicode/stringpiece.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <new>
#include <string>

#include "vcl/Exception.h"

namespace vcl {

int32_t IcuLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        throw Exception("Text too long for ICU");
    }
    return static_cast<int32_t>(size);
}

void ThrowIcuFailure(const char* what, UErrorCode error) {
    // Decided before the message is built, which would itself need memory.
    if (error == U_MEMORY_ALLOCATION_ERROR) {
        throw std::bad_alloc();
    }
    std::string message = what;
    message.append(" failed: ").append(u_errorName(error));
    throw Exception(message);
}

CollatorHandle OpenCollator(const std::string& language, UColAttributeValue strength) {
    UErrorCode error = U_ZERO_ERROR;
    CollatorHandle collator(ucol_open(language.c_str(), &error));
    // If ucol_open failed, error already says so and both attribute calls do nothing, so the null
    // collator is never used and one check at the end covers all three calls.
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, strength, &error);
    ucol_setAttribute(collator.get(), UCOL_CASE_LEVEL, UCOL_OFF, &error);
    return U_FAILURE(error) ? nullptr : std::move(collator);
}

ConverterHandle OpenConverter(const std::string& codeset) {
    UErrorCode error = U_ZERO_ERROR;
    ConverterHandle converter(ucnv_open(codeset.c_str(), &error));
    // Kept apart from the null result, so that a shortage of memory is not taken for an unknown
    // codeset.
    if (error == U_MEMORY_ALLOCATION_ERROR) {
        throw std::bad_alloc();
    }
    return U_FAILURE(error) ? nullptr : std::move(converter);
}

SetHandle OpenEmptySet() {
    SetHandle set(uset_openEmpty());
    if (!set) {
        throw std::bad_alloc();
    }
    return set;
}

int Collate(const UCollator* collator, std::u16string_view a, std::u16string_view b) {
    UErrorCode error = U_ZERO_ERROR;
    // fromUCollator only views the same object through its C++ class; the caller's handle goes on
    // owning it.
    const UCollationResult result = icu::Collator::fromUCollator(collator)->compare(
        a.data(), IcuLength(a.size()), b.data(), IcuLength(b.size()), error);
    CheckIcu("Collating", error);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

int CollateUtf8(const UCollator* collator, std::string_view a, std::string_view b) {
    UErrorCode error = U_ZERO_ERROR;
    const UCollationResult result = icu::Collator::fromUCollator(collator)->compareUTF8(
        icu::StringPiece(a.data(), IcuLength(a.size())),
        icu::StringPiece(b.data(), IcuLength(b.size())), error);
    CheckIcu("Collating", error);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

// ucol_getSortKey tells the length it needs when the room is too short, and 0 when it fails.
void AppendSortKey(const UCollator* collator, std::u16string_view text, std::string& key) {
    // key may already hold other keys; everything before this position stays as it is.
    const std::size_t before = key.size();
    const int32_t length = IcuLength(text.size());
    // A first guess: 10 UTF-16 units get 36 bytes. The length check throws before key is touched.
    int32_t room = IcuLength(2 * text.size() + 16);
    for (;;) {
        key.resize(before + static_cast<std::size_t>(room));
        // The address is taken anew on each pass, because resize may have moved the buffer. The
        // returned length counts the terminating zero byte.
        const int32_t n = ucol_getSortKey(collator, text.data(), length,
                                          reinterpret_cast<uint8_t*>(key.data() + before), room);
        if (n <= 0) {
            key.resize(before);
            throw Exception("ICU could not build a sort key");
        }
        if (n <= room) {
            key.resize(before + static_cast<std::size_t>(n));
            return;
        }
        // The needed length is now known: if 36 bytes were offered and 50 are needed, the second
        // pass offers 50 and fits.
        room = n;
    }
}

std::u16string CanonicalDecomposition(char32_t c) {
    UErrorCode error = U_ZERO_ERROR;
    // ICU owns this shared instance, so it must not be closed.
    const UNormalizer2* nfd = unorm2_getNFDInstance(&error);
    CheckIcu("unorm2_getNFDInstance", error);
    std::u16string decomposed(32, u'\0');  // more than any character decomposes into
    const int32_t length = unorm2_getDecomposition(nfd, static_cast<UChar32>(c), decomposed.data(),
                                                   static_cast<int32_t>(decomposed.size()), &error);
    CheckIcu("unorm2_getDecomposition", error);
    // A negative length is no error but means that c has no decomposition, as for "a"; U+00E9
    // gives length 2, "e" and U+0301.
    if (length < 0) {
        decomposed.clear();
        UChar units[U16_MAX_LENGTH];
        int32_t at = 0;
        // Writes one unit, or a surrogate pair above U+FFFF, and moves at past it; c is not
        // checked, so it must be a code point.
        U16_APPEND_UNSAFE(units, at, static_cast<UChar32>(c));
        decomposed.assign(units, units + at);
    } else {
        decomposed.resize(static_cast<std::size_t>(length));
    }
    return decomposed;
}

bool IsValidUtf8(std::string_view bytes) noexcept {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::size_t length = bytes.size();
    for (std::size_t i = 0; i < length;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        int32_t at = 0;
        // No UTF-8 character is longer than 4 bytes, so this window is enough and keeps the count
        // within int32_t however long the text is. At the end it shrinks: a lone final 0xC3 is
        // seen with rest 1 and rejected as cut short.
        const auto rest = static_cast<int32_t>(std::min<std::size_t>(length - i, 4));
        U8_NEXT(s + i, at, rest, c);
        if (c < 0) {
            return false;
        }
        i += static_cast<std::size_t>(at);
    }
    return true;
}

}  // namespace vcl
