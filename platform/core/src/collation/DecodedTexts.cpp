/*
 * Decodes each text on first request into two shared buffers, and later requests cut their views
 * from there by stored offsets.
 */
#include "DecodedTexts.h"

namespace vcl {

DecodedTexts::DecodedTexts(const TextDecoder& decoder, std::span<const std::string_view> texts)
    : decoder_(decoder), texts_(texts), slot_(texts.size(), kNone) {}

// The views hold until a text not yet decoded is requested, which may reallocate the buffers.
DecodedTexts::Text DecodedTexts::Decoded(std::size_t i) {
    return View(SpanOf(i));
}

std::pair<DecodedTexts::Text, DecodedTexts::Text> DecodedTexts::DecodedPair(std::size_t a,
                                                                            std::size_t b) {
    // Both texts are decoded before either view is made, else the second decode could leave the
    // first view dangling.
    SpanOf(a);
    SpanOf(b);
    return {View(spans_[slot_[a]]), View(spans_[slot_[b]])};
}

const DecodedTexts::Span& DecodedTexts::SpanOf(std::size_t i) {
    if (slot_[i] == kNone) {
        // With 5 units stored, a text of 3 more spans 5 to 8.
        const std::size_t text = text_.size();
        const std::size_t invalid = invalid_.size();
        decoder_.Append(texts_[i], text_, invalid_);
        spans_.push_back({text, text_.size(), invalid, invalid_.size()});
        slot_[i] = spans_.size() - 1;
    }
    return spans_[slot_[i]];
}

DecodedTexts::Text DecodedTexts::View(const Span& span) const {
    const std::u16string_view text(text_);
    const std::string_view invalid(invalid_);
    return {text.substr(span.text, span.textEnd - span.text),
            invalid.substr(span.invalid, span.invalidEnd - span.invalid)};
}

}  // namespace vcl
