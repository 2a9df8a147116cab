#pragma once

#include <unicode/ubidi.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <unicode/utypes.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The tier's one boundary around ICU's C interface: the objects it opens, owned by handles that
// close them, its error codes turned into exceptions, and lengths as ICU counts them.
namespace vcl {

// Closes an ICU object with close when its handle goes.
template <auto Close>
struct IcuCloser {
    template <class T>
    void operator()(T* object) const noexcept {
        Close(object);
    }
};

using CollatorHandle = std::unique_ptr<UCollator, IcuCloser<ucol_close>>;
using ConverterHandle = std::unique_ptr<UConverter, IcuCloser<ucnv_close>>;
using SetHandle = std::unique_ptr<USet, IcuCloser<uset_close>>;
using BidiHandle = std::unique_ptr<UBiDi, IcuCloser<ubidi_close>>;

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

// The rules of language (language[_territory], "" for the root rules) at strength, with the
// case level off, so that letter case never counts whatever the rules say. Null when ICU cannot
// open them.
CollatorHandle OpenCollator(const std::string& language, UColAttributeValue strength);

// ICU's converter for codeset (any alias ICU knows). Null when ICU knows no such codeset;
// throws std::bad_alloc when memory runs out.
ConverterHandle OpenConverter(const std::string& codeset);

// An empty set; throws std::bad_alloc when memory runs out.
SetHandle OpenEmptySet();

// -1, 0 or +1 as collator orders a before, equal to or after b. Unlike ucol_strcoll, which
// answers "equal" when it fails, throws as ThrowIcuFailure.
int Collate(const UCollator* collator, std::u16string_view a, std::u16string_view b);

// Collate for texts in UTF-8, which must be valid: no decoding needed.
int CollateUtf8(const UCollator* collator, std::string_view a, std::string_view b);

// Appends collator's sort key of text to key: keys compare as unsigned bytes exactly as
// Collate compares their texts, and each ends with its only 0x00. Failures as ThrowIcuFailure.
void AppendSortKey(const UCollator* collator, std::u16string_view text, std::string& key);

// The canonical decomposition of c (NFD), or c itself when it has none.
std::u16string CanonicalDecomposition(char32_t c);

// True when bytes is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes) noexcept;

}  // namespace vcl
