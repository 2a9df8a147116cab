/*
 * Decodes bytes to UTF-16 in one of three ways, chosen when the decoder is constructed: as UTF-8,
 * through an ICU converter, or as ASCII. Whichever it is, a byte that cannot be decoded becomes
 * one U+FFFD in the text and is appended to invalid, in order. Decode and IsValid both go through
 * Append, which picks the way and undoes a partial result on failure.
 */
#include "vcl/TextDecoder.h"

#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <mutex>
#include <new>

#include "PosixLocale.h"
#include "icu/IcuSupport.h"

namespace vcl {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

void AppendUtf8(std::string_view s, std::u16string& text, std::string& invalid) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t length = IcuLength(s.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // For E2 82 41, U8_NEXT stops after the two bytes of the unfinished sequence: count is 2,
        // two U+FFFD are added, and the next round reads "A".
        if (c < 0) {
            // U8_NEXT skips a maximal ill-formed run; each of its bytes counts on its own.
            const auto count = static_cast<std::size_t>(i - start);
            text.append(count, kReplacement);
            invalid.append(s.substr(static_cast<std::size_t>(start), count));
        } else if (U_IS_BMP(c)) {
            text.push_back(static_cast<char16_t>(c));
        } else {
            text.push_back(U16_LEAD(c));
            text.push_back(U16_TRAIL(c));
        }
    }
}

void AppendAscii(std::string_view s, std::u16string& text, std::string& invalid) {
    for (const char byte : s) {
        const auto u = static_cast<unsigned char>(byte);
        if (u < 0x80) {
            text.push_back(static_cast<char16_t>(u));
        } else {
            text.push_back(kReplacement);
            invalid.push_back(byte);
        }
    }
}

// Converter callback: every byte of an unassigned, illegal or irregular sequence becomes one
// U+FFFD and is appended to the std::string the context points to.
void RecordInvalidBytes(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits,
                        int32_t length, UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) {
        return;  // reset, close or clone: nothing to convert
    }
    // ICU calls with error set to the problem it met; clearing it below makes the conversion go on
    // after these bytes. The context is the non-const string that AppendConverted passed, so the
    // const may be cast away.
    auto* invalid = static_cast<std::string*>(const_cast<void*>(context));
    *error = U_ZERO_ERROR;
    try {
        invalid->append(codeUnits, static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        *error = U_MEMORY_ALLOCATION_ERROR;  // must not unwind through ICU
        return;
    }
    const UChar replacement = kReplacement;
    // A full target sets an overflow error, which ends this loop early; AppendConverted then
    // converts the whole input again with more room.
    for (int32_t i = 0; i < length && U_SUCCESS(*error); ++i) {
        ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
    }
}

}  // namespace

struct TextDecoder::Impl {
    ConverterHandle converter;  // null: UTF-8, or ASCII when the codeset is unknown
    bool knowsCodeset = true;
    mutable std::mutex converterMutex;  // a converter keeps state during a conversion

    void AppendConverted(std::string_view s, std::u16string& text, std::string& invalid) const;
};

// ucnv_toUChars resets the converter first, so a retry with more room starts afresh.
void TextDecoder::Impl::AppendConverted(std::string_view s, std::u16string& text,
                                        std::string& invalid) const {
    const int32_t length = IcuLength(s.size());
    const std::size_t textBefore = text.size();
    const std::size_t invalidBefore = invalid.size();
    // Taken before the callback is set, since the callback belongs to the shared converter:
    // another thread could otherwise redirect this call's bytes into its own string.
    std::lock_guard lock(converterMutex);
    UConverterToUCallback oldAction;
    const void* oldContext;
    UErrorCode error = U_ZERO_ERROR;
    // The converter keeps the pointer to invalid after this call returns, so every conversion must
    // install its own first.
    ucnv_setToUCallBack(converter.get(), RecordInvalidBytes, &invalid, &oldAction, &oldContext,
                        &error);
    CheckIcu("Setting the decoder's callback", error);
    // A first guess of one UTF-16 unit per byte, and one more for the NUL that ICU writes at the
    // end.
    std::size_t room = s.size() + 1;
    for (;;) {
        text.resize(textBefore + room);
        // An attempt that ran out of room has already recorded bytes; without this cut the retry
        // would record them twice.
        invalid.resize(invalidBefore);
        error = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(converter.get(), text.data() + textBefore, IcuLength(room),
                                        s.data(), length, &error);
        if (error != U_BUFFER_OVERFLOW_ERROR) {
            // Cuts off the unused room and the NUL, or everything this call added if it failed,
            // before the error is checked.
            text.resize(textBefore + (U_SUCCESS(error) ? static_cast<std::size_t>(n) : 0));
            CheckIcu("Decoding", error);
            return;
        }
        // On overflow, ICU returns the length it needs, without the NUL.
        room = static_cast<std::size_t>(n) + 1;
    }
}

TextDecoder::TextDecoder(std::string_view codeset) : impl_(std::make_unique<Impl>()) {
    // The defaults of Impl, no converter and a known codeset, stand for UTF-8.
    if (codeset.empty()) {
        return;
    }
    ConverterHandle converter = OpenConverter(std::string(codeset));
    UErrorCode error = U_ZERO_ERROR;
    // ICU's own name for the converter is compared, not the one passed in, so an alias such as
    // "utf8" also takes the direct UTF-8 way.
    const char* name = converter ? ucnv_getName(converter.get(), &error) : nullptr;
    if (!converter || U_FAILURE(error)) {
        impl_->knowsCodeset = false;
    } else if (std::string_view(name) != "UTF-8") {
        impl_->converter = std::move(converter);
    }
}

TextDecoder::~TextDecoder() = default;
// A decoder that was moved from has no Impl left; it may be destroyed or assigned to, but not
// asked to decode.
TextDecoder::TextDecoder(TextDecoder&& other) noexcept = default;
TextDecoder& TextDecoder::operator=(TextDecoder&& other) noexcept = default;

const TextDecoder& TextDecoder::UserDefault() {
    // Built at the first call, so later changes to these variables have no effect. A locale
    // without a codeset, such as "de_DE", gives UTF-8, as does having none of them set.
    static const TextDecoder instance(
        SplitPosixLocale(FirstLocaleVariable({"LC_ALL", "LC_CTYPE", "LANG"})).codeset);
    return instance;
}

std::u16string TextDecoder::Decode(std::string_view bytes) const {
    std::u16string text;
    std::string invalid;
    Append(bytes, text, invalid);
    return text;
}

bool TextDecoder::IsValid(std::string_view bytes) const {
    std::u16string text;
    std::string invalid;
    Append(bytes, text, invalid);
    // The text itself cannot tell: a U+FFFD properly encoded in the input is valid and looks the
    // same there.
    return invalid.empty();
}

void TextDecoder::Append(std::string_view bytes, std::u16string& text, std::string& invalid) const {
    const std::size_t textBefore = text.size();
    const std::size_t invalidBefore = invalid.size();
    try {
        // The converter is tested first because knowsCodeset is true with one as well.
        if (impl_->converter) {
            impl_->AppendConverted(bytes, text, invalid);
        } else if (impl_->knowsCodeset) {
            AppendUtf8(bytes, text, invalid);
        } else {
            AppendAscii(bytes, text, invalid);
        }
    } catch (...) {
        // Callers may pass strings that already hold something; only what this call added is
        // removed. Shrinking allocates nothing, so it cannot fail here.
        text.resize(textBefore);
        invalid.resize(invalidBefore);
        throw;
    }
}

bool TextDecoder::IsUtf8() const noexcept {
    return !impl_->converter && impl_->knowsCodeset;
}

bool TextDecoder::KnowsCodeset() const noexcept {
    return impl_->knowsCodeset;
}

}  // namespace vcl
