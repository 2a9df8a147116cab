#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
// with the collator, as big-endian words. The first `known` bytes are definite: definite bytes
// that differ settle a comparison; anything else asks the full comparison, which must look at
// the texts themselves, scattered in memory. Three words settle most comparisons of
// environment lines in an entry of 40 bytes; the entries whose words are all definite and
// equal (drive lines such as "=C:=C:\Program Files\..." share long starts) are sorted by the
// words that follow (see SortEntries).
constexpr std::size_t kPrefixWords = 3;
constexpr std::size_t kPrefixBytes = 8 * kPrefixWords;
static_assert(kPrefixBytes < 32, "SortEntry::known counts them in five bits");

struct SortEntry {
    uint64_t prefix[kPrefixWords];
    // The text's first byte, where a sort by ranks reads it: one wait for memory the fewer in
    // each full comparison once the texts outgrow the caches.
    const char* text;
    uint32_t index;      // a list counts its lines in an int, so an index always fits
    uint32_t known : 5;  // definite bytes of prefix
    // What the full comparison of a sort by ranks needs to know of the text, so that it reads
    // the text alone and not also the batch's view of it.
    uint32_t complete : 1;     // all of it collates by rank
    uint32_t exact : 1;        // and equal ranks make it equal (no accent the ranks pass over)
    uint32_t valid : 1;        // it is valid UTF-8
    uint32_t size : 12;        // its length, or kLongText
    uint32_t knownBytes : 12;  // the length of its start that collates by rank, or kLongStart
};

// A text too long for an entry to count: its length is read from the batch.
constexpr uint32_t kLongText = (uint32_t{1} << 12) - 1;
// A known start too long to be counted in an entry: it is found again when needed.
constexpr uint32_t kLongStart = (uint32_t{1} << 12) - 1;

// Bytes [8 * word, 8 * word + 8) of bytes, big-endian, padded with 0 (below every byte that can
// follow, so a shorter order sorts first).
inline uint64_t PrefixOf(std::string_view bytes, std::size_t word = 0) noexcept {
    uint64_t prefix = 0;
    for (std::size_t i = 8 * word; i < 8 * word + 8; ++i) {
        prefix = prefix << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    }
    return prefix;
}

// The order of entries by the bytes of prefix both know, then by compare (three-way on two
// entries).
template <class Compare>
int ThreeWay(const SortEntry& a, const SortEntry& b, Compare& compare) {
    const std::size_t bytes = std::min(a.known, b.known);
    for (std::size_t word = 0; 8 * word < bytes; ++word) {
        const std::size_t rest = std::min<std::size_t>(bytes - 8 * word, 8);
        const uint64_t mask = ~uint64_t{0} << (64 - 8 * rest);
        const uint64_t x = a.prefix[word] & mask;
        const uint64_t y = b.prefix[word] & mask;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return compare(a, b);
}

// How many times a run of entries whose definite words all agree is given the next words of
// its texts before the run is left to the full comparison.
constexpr std::size_t kMaxRefinements = 16;

// The order of entries: ThreeWay, equal texts latest first (the higher index first).
template <class Compare>
auto EntryLess(Compare& compare) {
    return [&compare](const SortEntry& a, const SortEntry& b) {
        const int c = ThreeWay(a, b, compare);
        return c < 0 || (c == 0 && a.index > b.index);
    };
}

// Whether definite words end in padding: ranks are never 0, so the entry's text is complete and
// its ranks end within these words. Entries with the same such words at every depth have the
// same ranks all through: the full comparison calls their texts equal if they are exact.
inline bool TextsEnded(const SortEntry& e) {
    return (e.prefix[kPrefixWords - 1] & 0xFF) == 0;
}

inline bool SameWords(const SortEntry& a, const SortEntry& b) {
    return std::equal(std::begin(a.prefix), std::end(a.prefix), std::begin(b.prefix));
}

template <class Compare, class Refine>
void SortRefining(std::span<SortEntry> entries, Compare& compare, Refine& refine,
                  std::size_t depth);

// How many entries past the run being sorted have their texts fetched ahead.
constexpr std::ptrdiff_t kRunTextsAhead = 32;

// Fetches ahead, up to kRunTextsAhead entries past next, the texts of the entries in sorted
// [ahead, end) that lie in runs of the same words to be refined, which reads them; ahead moves
// on.
// The texts lie anywhere in memory, so each read would otherwise wait for it.
template <class Iterator>
void FetchRunTextsAhead(Iterator& ahead, Iterator next, Iterator end) {
    const Iterator stop = end - next > kRunTextsAhead ? next + kRunTextsAhead : end;
    for (; ahead < stop; ++ahead) {
        if (ahead + 1 != end && !TextsEnded(*ahead) && SameWords(*ahead, *(ahead + 1))) {
            PrefetchForRead(ahead->text);
            PrefetchForRead((ahead + 1)->text);
        }
    }
}

// A run of entries with the same definite words is sorted by the next words of its texts, then
// given back the words it had, which its neighbours are compared by.
template <class Compare, class Refine>
void SortRun(std::span<SortEntry> run, Compare& compare, Refine& refine, std::size_t depth) {
    const SortEntry words = run.front();
    for (SortEntry& entry : run) {
        refine(entry, depth + 1);
    }
    SortRefining(run, compare, refine, depth + 1);
    for (SortEntry& entry : run) {
        std::copy(std::begin(words.prefix), std::end(words.prefix), entry.prefix);
        entry.known = kPrefixBytes;
    }
}

// Sorts entries by EntryLess. Entries whose words are all definite are sorted by their words
// alone, without reading a text; each run of them with the same words is refined, so that a
// comparison reads the texts only where the ranks cannot tell, unless its texts have ended and
// are therefore equal (identical lines, case variants). The others, usually few, are
// sorted with the full comparison and merged in. refine(entry, depth) gives an entry the words
// of its text that follow its first depth * kPrefixBytes bytes, and their definite bytes in
// known.
template <class Compare, class Refine>
void SortRefining(std::span<SortEntry> entries, Compare& compare, Refine& refine,
                  std::size_t depth) {
    const auto less = EntryLess(compare);
    if (depth >= kMaxRefinements || entries.size() < 2) {
        std::sort(entries.begin(), entries.end(), less);
        return;
    }
    const auto definite = std::partition(
        entries.begin(), entries.end(), [](const SortEntry& e) { return e.known == kPrefixBytes; });
    std::sort(entries.begin(), definite, [](const SortEntry& a, const SortEntry& b) {
        return std::lexicographical_compare(std::begin(a.prefix), std::end(a.prefix),
                                            std::begin(b.prefix), std::end(b.prefix));
    });
    auto ahead = entries.begin();
    for (auto run = entries.begin(); run != definite;) {
        const auto next =
            std::find_if_not(run, definite, [&](const SortEntry& e) { return SameWords(e, *run); });
        FetchRunTextsAhead(ahead, next, definite);
        const bool ended = next - run > 1 && TextsEnded(*run);
        if (ended && std::all_of(run, next, [](const SortEntry& e) { return e.exact; })) {
            // Equal texts: only their places in the batch order them, and none is read.
            std::sort(run, next,
                      [](const SortEntry& a, const SortEntry& b) { return a.index > b.index; });
        } else if (ended) {
            std::sort(run, next, less);  // their accents may differ
        } else if (next - run > 1) {
            SortRun(std::span<SortEntry>(run, next), compare, refine, depth);
        }
        run = next;
    }
    std::sort(definite, entries.end(), less);
    // The merge holds only the shorter part twice.
    std::inplace_merge(entries.begin(), definite, entries.end(), less);
}

// Sorts entries by ThreeWay, equal texts latest first.
template <class Compare, class Refine>
void SortEntries(std::vector<SortEntry>& entries, Compare compare, Refine refine) {
    SortRefining(std::span<SortEntry>(entries), compare, refine, 0);
}

// The indexes of sorted entries, in their order; the entries go, so that they and what is
// built from the order are not held at once.
inline std::vector<uint32_t> OrderOf(std::vector<SortEntry>&& entries) {
    std::vector<uint32_t> order(entries.size());
    std::transform(entries.begin(), entries.end(), order.begin(),
                   [](const SortEntry& entry) { return entry.index; });
    std::vector<SortEntry>().swap(entries);
    return order;
}

// Where equal texts go in a sort: in the order given, or latest first.
enum class EqualTexts { kGivenOrder, kLatestFirst };

// The sort keys of a batch of texts, one after another in one buffer: keys that compare as
// unsigned bytes the way their texts collate.
class SortKeys {
public:
    // Adds the next text's key: append(key) appends it to the string it is given.
    template <class AppendKey>
    void Add(AppendKey append) {
        append(bytes_);
        ends_.push_back(bytes_.size());
    }

    std::size_t Count() const { return ends_.size(); }
    std::string_view Key(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(start, ends_[i] - start);
    }

    // The keys' indexes ascending by key, equal keys as equal says.
    std::vector<uint32_t> Order(EqualTexts equal) const;

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
};

}  // namespace vcl
