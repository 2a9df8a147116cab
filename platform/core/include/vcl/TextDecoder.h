#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vcl {

// Turns 8-bit text of one codeset (the locale's, in which the environment holds its strings) into
// UTF-16: for the grid, the clipboard's text form and the collator alike. Each byte that is not
// part of a valid character becomes one U+FFFD. ASCII-compatible codesets only, as locale
// codesets are. Safe to use from several threads at once.
class TextDecoder {
public:
    // A decoder for codeset, a name such as "ISO-8859-1", "GBK" or "eucJP" (any alias ICU knows,
    // case and punctuation ignored). "" and every UTF-8 alias decode UTF-8. A codeset ICU does not
    // know decodes ASCII only: bytes 0x00-0x7F as themselves, every other byte as invalid. Never
    // throws for a bad name.
    explicit TextDecoder(std::string_view codeset);
    ~TextDecoder();
    // A moved-from TextDecoder may only be destroyed or assigned to.
    TextDecoder(TextDecoder&& other) noexcept;
    TextDecoder& operator=(TextDecoder&& other) noexcept;
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // The decoder of the user's codeset: the codeset part (between "." and "@") of the first
    // non-empty of LC_ALL, LC_CTYPE and LANG, read once at the first call. A name without a
    // codeset ("C", "POSIX", "de_DE") and no variable at all mean UTF-8, as environments of
    // today hold UTF-8 text even where no locale says so. Lives until the program ends.
    static const TextDecoder& UserDefault();

    // The text of bytes; each invalid byte gives one U+FFFD. Throws vcl::Exception for 2 GiB of
    // bytes or more, std::bad_alloc when memory runs out.
    std::u16string Decode(std::string_view bytes) const;

    // True when every byte of bytes is part of a valid character (an empty text is valid).
    // Failures as Decode.
    bool IsValid(std::string_view bytes) const;

    // Appends the text of bytes to text, as Decode gives it, and each invalid byte to invalid, in
    // order. On failure (as Decode) both are left as they were.
    void Append(std::string_view bytes, std::u16string& text, std::string& invalid) const;

    // True for UTF-8, where every byte below 0x80 is an ASCII character of its own.
    bool IsUtf8() const noexcept;

    // False when ICU has no converter for the codeset, so that only ASCII decodes.
    bool KnowsCodeset() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vcl
