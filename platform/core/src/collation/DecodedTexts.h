#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/TextDecoder.h"

namespace vcl {

// The texts of a batch sort, each decoded on first need into buffers they all share, so that no
// text is decoded twice and none costs an allocation of its own.
class DecodedTexts {
public:
    // A text as the collator sees it, and the bytes of it that did not decode, in order.
    struct Text {
        std::u16string_view text;
        std::string_view invalid;
    };

    // texts and decoder must outlive this object.
    DecodedTexts(const TextDecoder& decoder, std::span<const std::string_view> texts);

    // Text i. The views stay valid until another text is decoded. Failures as TextDecoder::Append.
    Text Decoded(std::size_t i);
    // Texts a and b, both valid until another text is decoded.
    std::pair<Text, Text> DecodedPair(std::size_t a, std::size_t b);

private:
    struct Span {
        std::size_t text, textEnd, invalid, invalidEnd;
    };
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    const Span& SpanOf(std::size_t i);
    Text View(const Span& span) const;

    const TextDecoder& decoder_;
    std::span<const std::string_view> texts_;
    std::vector<std::size_t> slot_;  // index into spans_, or kNone
    std::vector<Span> spans_;
    std::u16string text_;
    std::string invalid_;
};

}  // namespace vcl
