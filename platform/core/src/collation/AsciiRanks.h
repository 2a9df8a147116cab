#pragma once

#include <unicode/ucol.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vcl/Collation.h"

namespace vcl {

// In most locales each ASCII character has a single collation element, so ASCII text collates
// as the sequence of its characters' ranks (ignorable ones left out). Built from a collator of
// UTF-8 text and used only where that holds. Characters that begin a contraction made of ASCII
// only (Czech "ch", Danish "aa") stop the fast path, like non-ASCII bytes. Ranks are read from
// the text itself each time, so no text needs a copy of its ranks.
class AsciiRanks {
public:
    // The ranks of collator (secondary strength) and primary (the same rules at primary
    // strength), or nothing when the collator's rules do not allow them. Costly (ICU enumerates
    // every contraction), so built only for batches that repay it.
    static std::optional<AsciiRanks> For(const UCollator* collator, const UCollator* primary);

    // The start of a text that collates by rank: all of it (complete), or the bytes before its
    // first other byte less the characters a contraction with that byte could take in.
    struct KnownStart {
        std::string_view bytes;
        bool complete = false;
    };
    KnownStart KnownStartOf(std::string_view s) const;

    // The rank sequences of two known starts compared: the first rank that differs decides
    // (first); when none does, length is -1, 0 or +1 as a has fewer, as many or more ranks.
    struct RankOrder {
        int first = 0;
        int length = 0;
    };
    RankOrder CompareRanks(std::string_view a, std::string_view b) const;

    // The 8 * words.size() ranks of known that follow its first skip ranks, big-endian, 8 to a
    // word, padded with 0 (below every rank, so that a shorter sequence sorts first). Returns
    // how many ranks there were, counting no further than the words hold.
    std::size_t WritePrefix(std::string_view known, std::span<uint64_t> words,
                            std::size_t skip = 0) const;

    // A hash of the rank sequence of s, which equal sequences share; nothing unless all of s
    // collates by rank.
    std::optional<uint64_t> HashIfKnown(std::string_view s) const;

private:
    bool Safe(char c) const {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && !stop_[u];
    }
    uint8_t Rank(char c) const { return rank_[static_cast<unsigned char>(c)]; }
    bool ReadContractions(const UCollator* collator);
    bool ReadRanks(const UCollator* collator, const UCollator* primary);

    std::array<uint8_t, 128> rank_{};  // 0: ignorable
    std::array<bool, 128> stop_{};
    std::size_t context_ = 1;  // ASCII characters a mixed contraction can begin with
};

// For each item with a text, the first item whose text has the same ranks; items.count for
// the items without. Texts that collate by rank all through are equal exactly when their ranks
// are, so a hash table of them groups the batch in linear time; nothing when a text does not. Fewer
// than 2^32 - 1 items.
std::optional<std::vector<uint32_t>> FirstEqualByRanks(const AsciiRanks& ascii,
                                                       const ItemTexts& items);

}  // namespace vcl
