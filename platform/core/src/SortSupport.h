#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Collation.h"

// ICU-free pieces of the collator: byte comparisons, the ASCII-folded fallback, and a stable
// sort that settles most comparisons inside its array.
namespace vcl {

// -1, 0 or +1: a and b compared as unsigned bytes, the shorter prefix first.
int CompareBytes(std::string_view a, std::string_view b) noexcept;

// The fallback collation: bytes compared with ASCII letters folded to lower case.
int FoldedCompare(std::string_view a, std::string_view b) noexcept;
// s with its ASCII letters folded to lower case, so that keys compare as FoldedCompare does.
std::string FoldedKey(std::string_view s);

// What a batch sort moves around: a text's index and the first bytes of an order that agrees
// with the collator, as big-endian words. The first `known` words are definite: definite words
// that differ settle a comparison; anything else asks the full comparison.
constexpr std::size_t kPrefixWords = 8;

struct SortEntry {
    uint64_t prefix[kPrefixWords];
    uint32_t index;  // a list counts its lines in an int, so an index always fits
    uint8_t known;
};

// Bytes [8 * word, 8 * word + 8) of bytes, big-endian, padded with 0 (below every byte that can
// follow, so a shorter order sorts first).
inline uint64_t PrefixOf(std::string_view bytes, std::size_t word = 0) noexcept {
    uint64_t prefix = 0;
    for (std::size_t i = 8 * word; i < 8 * word + 8; ++i) {
        prefix = prefix << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    }
    return prefix;
}

// Sorts entries by prefix, then by compare (three-way on two indexes), the index breaking ties
// so that the sort is stable, and marks the runs of equal texts.
template <class Compare>
CollationOrder StableOrder(std::vector<SortEntry> entries, Compare compare) {
    auto threeWay = [&](const SortEntry& a, const SortEntry& b) {
        for (std::size_t word = 0; word < a.known && word < b.known; ++word) {
            if (a.prefix[word] != b.prefix[word]) {
                return a.prefix[word] < b.prefix[word] ? -1 : 1;
            }
        }
        return compare(a.index, b.index);
    };
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        const int c = threeWay(a, b);
        return c < 0 || (c == 0 && a.index < b.index);
    });
    CollationOrder order;
    order.indexes.reserve(entries.size());
    order.equalToPrevious.resize(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        order.indexes.push_back(entries[k].index);
        order.equalToPrevious[k] = k > 0 && threeWay(entries[k - 1], entries[k]) == 0;
    }
    return order;
}

}  // namespace vcl
