#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Prefetch.h"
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
// that differ settle a comparison; anything else asks the full comparison, which must look at
// the texts themselves, scattered in memory. Three words settle all but a few comparisons of
// environment lines (drive lines such as "=C:=C:\Program Files\..." share long starts) in an
// entry of 32 bytes.
constexpr std::size_t kPrefixWords = 3;
static_assert(kPrefixWords <= 3, "SortEntry::known counts them in two bits");

struct SortEntry {
    uint64_t prefix[kPrefixWords];
    // The text's first byte, where a sort by ranks reads it: one wait for memory the fewer in
    // each full comparison once the texts outgrow the caches.
    const char* text;
    uint32_t index;      // a list counts its lines in an int, so an index always fits
    uint32_t known : 2;  // definite words
    // What the full comparison of a sort by ranks needs to know of the text.
    uint32_t complete : 1;     // all of it collates by rank
    uint32_t valid : 1;        // it is valid UTF-8
    uint32_t knownBytes : 28;  // the length of its start that collates by rank, or kLongStart
};

// A known start too long to be counted in an entry: it is found again when needed.
constexpr uint32_t kLongStart = (uint32_t{1} << 28) - 1;

// Bytes [8 * word, 8 * word + 8) of bytes, big-endian, padded with 0 (below every byte that can
// follow, so a shorter order sorts first).
inline uint64_t PrefixOf(std::string_view bytes, std::size_t word = 0) noexcept {
    uint64_t prefix = 0;
    for (std::size_t i = 8 * word; i < 8 * word + 8; ++i) {
        prefix = prefix << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    }
    return prefix;
}

// Where equal texts go in a sort: in the order given, or latest first.
enum class EqualTexts { kGivenOrder, kLatestFirst };

// The order of entries by prefix, then by compare (three-way on two entries).
template <class Compare>
int ThreeWay(const SortEntry& a, const SortEntry& b, Compare& compare) {
    for (std::size_t word = 0; word < a.known && word < b.known; ++word) {
        if (a.prefix[word] != b.prefix[word]) {
            return a.prefix[word] < b.prefix[word] ? -1 : 1;
        }
    }
    return compare(a, b);
}

// Sorts entries by ThreeWay, the index breaking ties as equal says.
template <class Compare>
void SortEntries(std::vector<SortEntry>& entries, Compare compare, EqualTexts equal) {
    const bool latestFirst = equal == EqualTexts::kLatestFirst;
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        const int c = ThreeWay(a, b, compare);
        return c < 0 || (c == 0 && (latestFirst ? a.index > b.index : a.index < b.index));
    });
}

// A stable sort of entries, with the runs of equal texts marked.
template <class Compare>
CollationOrder StableOrder(std::vector<SortEntry> entries, Compare compare) {
    SortEntries(entries, compare, EqualTexts::kGivenOrder);
    CollationOrder order;
    order.indexes.reserve(entries.size());
    order.equalToPrevious.resize(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        order.indexes.push_back(entries[k].index);
        order.equalToPrevious[k] = k > 0 && ThreeWay(entries[k - 1], entries[k], compare) == 0;
    }
    return order;
}

// Puts texts in the order of sorted entries: texts[k] becomes the old texts[entries[k].index].
// The entries go first, so that the texts are held twice only beside their indexes; the old
// texts are read in the new order, a few ahead, as they lie anywhere in memory.
template <class T>
void PermuteBySorted(std::vector<T>& texts, std::vector<SortEntry>&& entries) {
    std::vector<uint32_t> order(entries.size());
    std::transform(entries.begin(), entries.end(), order.begin(),
                   [](const SortEntry& entry) { return entry.index; });
    std::vector<SortEntry>().swap(entries);
    constexpr std::size_t kAhead = 16;
    std::vector<T> sorted;
    sorted.reserve(texts.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size()) {
            PrefetchForRead(&texts[order[k + kAhead]]);
        }
        sorted.push_back(std::move(texts[order[k]]));
    }
    texts.swap(sorted);
}

}  // namespace vcl
