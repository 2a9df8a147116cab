/*
 * Splits a line of text into runs of one direction, listed from left to right as they are
 * displayed. Text that cannot need reordering, and text on which ICU fails, comes back as a single
 * left-to-right run.
 */
#include "vcl/BidiRuns.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <climits>

#include "icu/IcuSupport.h"

namespace vcl {
namespace {

constexpr UBiDiLevel kLeftToRightLine = 0;

// Below U+0590 no character reads from right to left, nor changes the order of others.
bool mayReadRightToLeft(std::u16string_view text) {
    // Surrogates lie above this bound too, so text with characters beyond U+FFFF goes to ICU.
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x0590; });
}

}  // namespace

std::vector<BidiRun> VisualRuns(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    const std::vector<BidiRun> whole{{0, int(text.size()), false}};
    if (!mayReadRightToLeft(text) || text.size() > std::size_t(INT32_MAX)) {
        return whole;
    }
    const auto length = int32_t(text.size());
    UErrorCode error = U_ZERO_ERROR;
    const BidiHandle bidi(ubidi_openSized(length, 0, &error));
    ubidi_setPara(bidi.get(), text.data(), length, kLeftToRightLine, nullptr, &error);
    const int32_t count = ubidi_countRuns(bidi.get(), &error);
    // ICU functions do nothing once error holds a failure, so one check covers the three calls;
    // count means nothing before it.
    if (U_FAILURE(error)) {
        return whole;
    }
    std::vector<BidiRun> runs;
    runs.reserve(std::size_t(count));
    // i counts in display order, start in text order. Two Hebrew letters followed by "12" give (2,
    // 2, false), then (0, 2, true).
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0;
        int32_t runLength = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), i, &start, &runLength);
        runs.push_back({start, runLength, direction == UBIDI_RTL});
    }
    return runs;
}

}  // namespace vcl
