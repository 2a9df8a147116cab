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
// the text itself each time, so no text needs a copy of its ranks. A Latin letter beyond ASCII
// whose primary weight is that of one ASCII character (é or ü as e or u, in most locales) and
// which no contraction involves has that character's rank as well: where ranks differ, the
// primary weights differ, which decides; where they agree, its accent may still tell.
class AsciiRanks {
public:
    // The ranks of collator (secondary strength) and primary (the same rules at primary
    // strength), or nothing when the collator's rules do not allow them. Costly (ICU enumerates
    // every contraction), so built only for batches that repay it.
    static std::optional<AsciiRanks> For(const UCollator* collator, const UCollator* primary);

    // The start of a text that collates by rank: all of it (complete), or the bytes before its
    // first other character less the characters a contraction with it could take in. Exact when
    // it holds no letter beyond ASCII, whose accent the ranks do not tell.
    struct KnownStart {
        std::string_view bytes;
        bool complete = false;
        bool exact = true;
    };
    KnownStart KnownStartOf(std::string_view s) const;

    // The rank sequences of two known starts compared: the first rank that differs decides
    // (first); when none does, length is -1, 0 or +1 as a has fewer, as many or more ranks.
    // Texts that are all ASCII collate equal when neither tells.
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
    // The rank of the two-byte character lead and trail begin, 0 if it has none.
    uint8_t LatinRank(char lead, char trail) const {
        const auto l = static_cast<unsigned char>(lead);
        const auto t = static_cast<unsigned char>(trail);
        if ((l & 0xE0) != 0xC0 || (t & 0xC0) != 0x80) {
            return 0;
        }
        const char32_t c = static_cast<char32_t>((l & 0x1F) << 6 | (t & 0x3F));
        return c >= kLatinFirst && c < kLatinEnd ? latin_[c - kLatinFirst] : 0;
    }
    // The rank of the character of a known start at s[i] (0 for an ignorable one); i moves past
    // it.
    uint8_t NextRank(std::string_view s, std::size_t& i) const {
        const char c = s[i++];
        return static_cast<unsigned char>(c) < 0x80 ? Rank(c) : LatinRank(c, s[i++]);
    }
    // The code points below kCharsInContractions that a contraction of collator takes in.
    static constexpr char32_t kCharsInContractions = 0x800;
    using ContractionChars = std::array<bool, kCharsInContractions>;
    bool ReadContractions(const UCollator* collator, ContractionChars& chars);
    bool ReadRanks(const UCollator* collator, const UCollator* primary);
    void ReadLatinRanks(const UCollator* primary, const ContractionChars& chars);

    // Latin-1 letters and Latin Extended-A and -B.
    static constexpr char32_t kLatinFirst = 0xC0;
    static constexpr char32_t kLatinEnd = 0x250;

    std::array<uint8_t, 128> rank_{};  // 0: ignorable
    std::array<bool, 128> stop_{};
    std::array<uint8_t, kLatinEnd - kLatinFirst> latin_{};  // 0: none
    std::size_t context_ = 1;  // ASCII characters a mixed contraction can begin with
};

// For each item with a text, the first item whose text has the same ranks; items.count for
// the items without. Texts that collate by rank all through are equal exactly when their ranks
// are, so a hash table of them groups the batch in linear time; nothing when a text does not. Fewer
// than 2^32 - 1 items.
std::optional<std::vector<uint32_t>> FirstEqualByRanks(const AsciiRanks& ascii,
                                                       const ItemTexts& items);

}  // namespace vcl
