#include "AsciiRanks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>
#include <span>
#include <string>

#include "Prefetch.h"
#include "icu/IcuSupport.h"

namespace vcl {
namespace {

int CollateChars(const UCollator* collator, char16_t a, char16_t b) {
    return Collate(collator, std::u16string_view(&a, 1), std::u16string_view(&b, 1));
}

bool Ignorable(const UCollator* collator, char16_t c) {
    return Collate(collator, std::u16string_view(&c, 1), std::u16string_view()) == 0;
}

}  // namespace

std::optional<AsciiRanks> AsciiRanks::For(const UCollator* collator, const UCollator* primary) {
    UErrorCode error = U_ZERO_ERROR;
    const UColAttributeValue numeric = ucol_getAttribute(collator, UCOL_NUMERIC_COLLATION, &error);
    if (U_FAILURE(error) || numeric != UCOL_OFF) {
        return std::nullopt;  // digit runs collate as numbers
    }
    AsciiRanks ranks;
    ContractionChars chars{};
    if (!ranks.ReadContractions(collator, chars) || !ranks.ReadRanks(collator, primary)) {
        return std::nullopt;
    }
    ranks.ReadLatinRanks(primary, chars);
    return ranks;
}

bool AsciiRanks::ReadContractions(const UCollator* collator, ContractionChars& chars) {
    const SetHandle contractions = OpenEmptySet();
    const SetHandle expansions = OpenEmptySet();
    UErrorCode error = U_ZERO_ERROR;
    ucol_getContractionsAndExpansions(collator, contractions.get(), expansions.get(), true, &error);
    if (U_FAILURE(error)) {
        return false;
    }
    for (UChar32 c = 0; c < 0x80; ++c) {
        if (uset_contains(expansions.get(), c)) {
            return false;
        }
    }
    const int32_t items = uset_getItemCount(contractions.get());
    for (int32_t i = 0; i < items; ++i) {
        UChar text[64];
        UChar32 start;
        UChar32 end;
        const int32_t length = uset_getItem(contractions.get(), i, &start, &end, text,
                                            static_cast<int32_t>(std::size(text)), &error);
        if (U_FAILURE(error)) {
            return false;  // a contraction too long to read
        }
        for (UChar32 c = start; length == 0 && c <= end && c < UChar32{kCharsInContractions}; ++c) {
            chars[static_cast<std::size_t>(c)] = true;
        }
        for (int32_t k = 0; k < length; ++k) {
            if (text[k] < kCharsInContractions) {
                chars[text[k]] = true;
            }
        }
        int32_t ascii = 0;
        while (ascii < length && text[ascii] < 0x80) {
            ++ascii;
        }
        if (ascii == length && length > 0) {
            stop_[text[0]] = true;
        } else {
            context_ = std::max(context_, static_cast<std::size_t>(ascii));
        }
    }
    return true;
}

// Ranks follow the collator's order of the single characters. Characters that differ must
// differ at the primary level, else a later character could outweigh them.
bool AsciiRanks::ReadRanks(const UCollator* collator, const UCollator* primary) {
    std::vector<char16_t> order;
    for (char16_t c = 0; c < 0x80; ++c) {
        if (!Ignorable(collator, c)) {
            order.push_back(c);
        } else if (!Ignorable(primary, c)) {
            return false;
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](char16_t a, char16_t b) { return CollateChars(collator, a, b) < 0; });
    uint8_t rank = 1;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && CollateChars(collator, order[k - 1], order[k]) != 0) {
            if (CollateChars(primary, order[k - 1], order[k]) == 0) {
                return false;
            }
            ++rank;
        }
        rank_[order[k]] = rank;
    }
    return true;
}

// Letters with a Latin rank have the primary weight of one ASCII character and share no
// contraction, through none of the characters they decompose into either.
void AsciiRanks::ReadLatinRanks(const UCollator* primary, const ContractionChars& chars) {
    std::map<std::string, uint8_t> rankOfKey;
    std::string key;
    for (char16_t c = 0; c < 0x80; ++c) {
        if (rank_[c] != 0) {
            key.clear();
            AppendSortKey(primary, std::u16string_view(&c, 1), key);
            rankOfKey.emplace(key, rank_[c]);
        }
    }
    for (char32_t c = kLatinFirst; c < kLatinEnd; ++c) {
        const std::u16string parts = CanonicalDecomposition(c);
        if (std::any_of(parts.begin(), parts.end(), [&](char16_t part) {
                return part >= kCharsInContractions || chars[part];
            })) {
            continue;
        }
        const auto letter = static_cast<char16_t>(c);
        key.clear();
        AppendSortKey(primary, std::u16string_view(&letter, 1), key);
        if (const auto at = rankOfKey.find(key); at != rankOfKey.end()) {
            latin_[c - kLatinFirst] = at->second;
        }
    }
}

AsciiRanks::KnownStart AsciiRanks::KnownStartOf(std::string_view s) const {
    bool exact = true;
    std::size_t i = 0;
    while (i < s.size()) {
        if (Safe(s[i])) {
            ++i;
        } else if (i + 1 < s.size() && LatinRank(s[i], s[i + 1]) != 0) {
            exact = false;
            i += 2;
        } else {
            break;
        }
    }
    if (i == s.size()) {
        return {s, true, exact};
    }
    for (std::size_t back = 0; back < context_ && i > 0; ++back) {
        do {
            --i;
        } while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80);
    }
    return {s.substr(0, i), false, exact};
}

AsciiRanks::RankOrder AsciiRanks::CompareRanks(std::string_view a, std::string_view b) const {
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        uint8_t ra = 0;
        uint8_t rb = 0;
        while (i < a.size() && (ra = NextRank(a, i)) == 0) {
        }
        while (j < b.size() && (rb = NextRank(b, j)) == 0) {
        }
        if (ra == 0 || rb == 0) {
            return {0, int(ra != 0) - int(rb != 0)};
        }
        if (ra != rb) {
            return {ra < rb ? -1 : 1, 0};
        }
    }
}

std::size_t AsciiRanks::WritePrefix(std::string_view known, std::span<uint64_t> words,
                                    std::size_t skip) const {
    std::fill(words.begin(), words.end(), 0);
    const std::size_t room = 8 * words.size();
    std::size_t n = 0;
    for (std::size_t i = 0; i < known.size() && n < room;) {
        if (const uint8_t r = NextRank(known, i); r == 0) {
            continue;
        } else if (skip > 0) {
            --skip;
        } else {
            words[n / 8] |= uint64_t{r} << (56 - 8 * (n % 8));
            ++n;
        }
    }
    return n;
}

// FNV-1a over the ranks.
std::optional<uint64_t> AsciiRanks::HashIfKnown(std::string_view s) const {
    uint64_t hash = 0xcbf29ce484222325;
    for (const char c : s) {
        if (!Safe(c)) {
            return std::nullopt;
        }
        if (const uint8_t r = Rank(c); r != 0) {
            hash = (hash ^ r) * 0x100000001b3;
        }
    }
    return hash;
}

namespace {

// The table of FirstEqualByRanks: each slot holds the first item of one rank sequence.
class GroupTable {
public:
    static constexpr uint32_t kFree = std::numeric_limits<uint32_t>::max();

    explicit GroupTable(std::size_t count)
        : slots_(std::bit_ceil(std::max<std::size_t>(16, count + count / 4)), Slot{0, kFree}) {}

    // Where hash starts looking.
    const void* Home(uint32_t hash) const { return &slots_[hash & (slots_.size() - 1)]; }
    // The item in that slot if its hash is hash; kFree otherwise. A guess, for fetching ahead.
    uint32_t ItemAtHome(uint32_t hash) const {
        const Slot& slot = slots_[hash & (slots_.size() - 1)];
        return slot.hash == hash ? slot.item : kFree;
    }

    // The first item whose text equal says is the same, after inserting item when none is.
    template <class Equal>
    uint32_t FirstOf(uint32_t hash, uint32_t item, Equal equal) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = hash & mask;
        while (slots_[at].item != kFree && (slots_[at].hash != hash || !equal(slots_[at].item))) {
            at = (at + 1) & mask;
        }
        if (slots_[at].item == kFree) {
            slots_[at] = {hash, item};
        }
        return slots_[at].item;
    }

private:
    struct Slot {
        uint32_t hash;
        uint32_t item;  // kFree when unused
    };
    std::vector<Slot> slots_;
};

// How far ahead FirstEqualByRanks fetches, in items: first the item's bytes, then its slot,
// then the item its slot names and that item's bytes, each step after the one it needs.
constexpr std::size_t kBytesAhead = 24;
constexpr std::size_t kSlotAhead = 16;
constexpr std::size_t kFirstAhead = 8;
constexpr std::size_t kFirstBytesAhead = 4;

}  // namespace

// An open-addressing table of small slots stays in the cache far better than a node-based map.
// It is filled to at most four fifths, when every text differs: linear probing stays short, and
// the table is no larger than it needs to be. Once the table and the texts outgrow the caches,
// each item waits for memory three times (its slot, the first item of its group, that item's
// bytes); fetched ahead, those waits overlap.
std::optional<std::vector<uint32_t>> FirstEqualByRanks(const AsciiRanks& ascii,
                                                       const ItemTexts& items) {
    struct Hashed {
        std::optional<std::string_view> text;
        uint32_t hash = 0;
    };
    const std::size_t count = items.count;
    GroupTable table(count);
    std::array<Hashed, 32> ahead;  // more than kSlotAhead, a power of two
    const auto at = [&](std::size_t i) -> Hashed& { return ahead[i % ahead.size()]; };
    const auto prepare = [&](std::size_t i) {
        Hashed& next = at(i);
        next.text = items(i);
        if (!next.text) {
            return true;
        }
        const std::optional<uint64_t> hash = ascii.HashIfKnown(*next.text);
        next.hash = hash ? static_cast<uint32_t>(*hash >> 32) : 0;
        PrefetchForRead(table.Home(next.hash));
        return hash.has_value();
    };
    const auto firstGuess = [&](std::size_t i) {
        return at(i).text ? table.ItemAtHome(at(i).hash) : GroupTable::kFree;
    };
    std::vector<uint32_t> first(count, static_cast<uint32_t>(count));
    for (std::size_t i = 0; i < std::min(count, kSlotAhead); ++i) {
        if (!prepare(i)) {
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kBytesAhead < count) {
            if (const std::optional<std::string_view> text = items(i + kBytesAhead)) {
                PrefetchForRead(text->data());
            }
        }
        if (i + kSlotAhead < count && !prepare(i + kSlotAhead)) {
            return std::nullopt;
        }
        if (const uint32_t guess =
                i + kFirstAhead < count ? firstGuess(i + kFirstAhead) : GroupTable::kFree;
            guess != GroupTable::kFree) {
            PrefetchForRead(items.Item(guess));
        }
        if (const uint32_t guess =
                i + kFirstBytesAhead < count ? firstGuess(i + kFirstBytesAhead) : GroupTable::kFree;
            guess != GroupTable::kFree) {
            PrefetchForRead(items(guess)->data());  // a slot names an item with text
        }
        const Hashed current = at(i);
        if (!current.text) {
            continue;
        }
        first[i] = table.FirstOf(current.hash, static_cast<uint32_t>(i), [&](uint32_t item) {
            const AsciiRanks::RankOrder order = ascii.CompareRanks(*current.text, *items(item));
            return order.first == 0 && order.length == 0;
        });
    }
    return first;
}

}  // namespace vcl
