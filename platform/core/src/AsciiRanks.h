#pragma once

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// In most locales each ASCII character has a single collation element, so ASCII text collates
// as the sequence of its characters' ranks (ignorable ones left out). Built from a collator of
// UTF-8 text and used only where that holds. Characters that begin a contraction made of ASCII
// only (Czech "ch", Danish "aa") stop the fast path, like non-ASCII bytes.
class AsciiRanks {
public:
    // The ranks of collator (secondary strength) and primary (the same rules at primary
    // strength), or nothing when the collator's rules do not allow them. Costly (ICU enumerates
    // every contraction), so built only for batches that repay it.
    static std::optional<AsciiRanks> For(const UCollator* collator, const UCollator* primary);

    // True when all of s collates by rank.
    bool Known(std::string_view s) const {
        return std::all_of(s.begin(), s.end(), [&](char c) { return Safe(c); });
    }

    // Writes the ranks of the start of s that collates by rank to out (room for s.size() bytes)
    // and returns how many. That start is all of s (complete is set) or stops short of the first
    // other byte by the characters a contraction with it could take in.
    std::size_t WriteKnownRanks(std::string_view s, char* out, bool& complete) const;

private:
    bool Safe(char c) const {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && !stop_[u];
    }
    bool ReadContractions(const UCollator* collator);
    bool ReadRanks(const UCollator* collator, const UCollator* primary);

    std::array<uint8_t, 128> rank_{};  // 0: ignorable
    std::array<bool, 128> stop_{};
    std::size_t context_ = 1;  // ASCII characters a mixed contraction can begin with
};

// The known ranks of many texts in one buffer rather than one allocation each.
struct RankBatch {
    std::string flat;
    std::vector<std::size_t> end;  // text i owns flat[end[i - 1], end[i])
    std::vector<bool> complete;    // its whole length was known

    std::string_view Ranks(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : end[i - 1];
        return std::string_view(flat).substr(begin, end[i] - begin);
    }
};

RankBatch RanksOf(const AsciiRanks& ascii, std::span<const std::string_view> texts);

// Collator::FirstEqual for texts that are all Known: those are equal exactly when their ranks
// are, so a hash of the ranks finds each one's first equal text in linear time. Fewer than
// 2^32 - 1 texts.
std::vector<std::size_t> FirstEqualByRanks(const AsciiRanks& ascii,
                                           std::span<const std::string_view> texts);

}  // namespace vcl
