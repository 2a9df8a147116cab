/*
 * Turns ASCII text into strings of small rank bytes, so that equality under a collator becomes
 * equality of bytes. For builds the tables from a pair of ICU collators and gives up on rules that
 * one byte per character cannot express. WriteKnownRanks then translates one text through those
 * tables, RanksOf packs the results for many texts into one buffer, and FirstEqualByRanks hashes
 * them to find each text's first equal. Once built, the tables are only read.
 */
#include "AsciiRanks.h"

#include <unicode/uset.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>

#include "IcuSupport.h"

namespace vcl {
namespace {

struct SetCloser {
    void operator()(USet* s) const { uset_close(s); }
};
using SetHandle = std::unique_ptr<USet, SetCloser>;

int CollateChars(const UCollator* collator, char16_t a, char16_t b) {
    return Collate(collator, std::u16string_view(&a, 1), std::u16string_view(&b, 1));
}

// A character that compares equal to the empty text adds nothing to a comparison, so it gets no
// rank.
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
    // Both steps must succeed: the first fills stop_ and context_, the second rank_, and ranks are
    // valid only beside the stops.
    if (!ranks.ReadContractions(collator) || !ranks.ReadRanks(collator, primary)) {
        return std::nullopt;
    }
    return ranks;
}

bool AsciiRanks::ReadContractions(const UCollator* collator) {
    const SetHandle contractions(uset_openEmpty());
    const SetHandle expansions(uset_openEmpty());
    if (!contractions || !expansions) {
        return false;
    }
    UErrorCode error = U_ZERO_ERROR;
    ucol_getContractionsAndExpansions(collator, contractions.get(), expansions.get(), true, &error);
    if (U_FAILURE(error)) {
        return false;
    }
    // An ASCII character that expands has several collation elements, which one rank cannot stand
    // for, so the whole fast path is refused.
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
        // "ch" is ASCII throughout (2 of 2), so "c" becomes a stop. "l" followed by U+00B7 counts
        // 1 of 2, so context_ stays at least 1. An item that is a range of single characters has
        // length 0 and changes nothing.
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
    // Ranks start at 1 because 0 marks an ignorable character. Characters that compare equal share
    // a rank, and 128 characters at most fit in a byte.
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

std::size_t AsciiRanks::WriteKnownRanks(std::string_view s, char* out, bool& complete) const {
    std::size_t n = 0;
    std::size_t i = 0;
    for (; i < s.size() && Safe(s[i]); ++i) {
        const uint8_t r = rank_[static_cast<unsigned char>(s[i])];
        // Written unconditionally, but n moves on only for a nonzero rank, so the next character
        // overwrites an ignorable one's 0. As n never passes i, out needs no more than s.size()
        // bytes.
        out[n] = static_cast<char>(r);
        n += r != 0;
    }
    complete = i == s.size();
    // Takes back the last context_ characters before the stop, since they may combine with what
    // follows. With context_ 1, "ab" before a non-ASCII byte keeps the rank of "a" alone; an
    // ignorable character had no byte to take back.
    for (std::size_t k = complete ? i : i - std::min(i, context_); k < i; ++k) {
        n -= rank_[static_cast<unsigned char>(s[k])] != 0;
    }
    return n;
}

RankBatch RanksOf(const AsciiRanks& ascii, std::span<const std::string_view> texts) {
    RankBatch batch;
    std::size_t bytes = 0;
    for (std::string_view s : texts) {
        bytes += s.size();
    }
    // A text never has more ranks than bytes, so this room suffices; whatever lies past the last
    // end is unused.
    batch.flat.resize(bytes);
    batch.end.resize(texts.size());
    batch.complete.resize(texts.size());
    std::size_t written = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        bool complete = false;
        written += ascii.WriteKnownRanks(texts[i], batch.flat.data() + written, complete);
        batch.end[i] = written;
        batch.complete[i] = complete;
    }
    return batch;
}

// An open-addressing table of small slots stays in the cache far better than a node-based map:
// it groups a million names in about three quarters of std::unordered_map's time.
std::vector<std::size_t> FirstEqualByRanks(const AsciiRanks& ascii,
                                           std::span<const std::string_view> texts) {
    const RankBatch batch = RanksOf(ascii, texts);
    struct Slot {
        uint32_t hash;
        uint32_t text;  // kFree when unused
    };
    constexpr uint32_t kFree = std::numeric_limits<uint32_t>::max();
    // A power of two lets a mask replace the modulo, and at least twice as many slots as texts
    // keeps free ones, so probing ends: 100 texts get 256 slots.
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, 2 * texts.size()));
    std::vector<Slot> slots(size, Slot{0, kFree});
    std::vector<std::size_t> first(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view ranks = batch.Ranks(i);
        const auto hash = static_cast<uint32_t>(std::hash<std::string_view>()(ranks));
        std::size_t at = hash & (size - 1);
        while (slots[at].text != kFree &&
               (slots[at].hash != hash || batch.Ranks(slots[at].text) != ranks)) {
            at = (at + 1) & (size - 1);
        }
        if (slots[at].text == kFree) {
            slots[at] = {hash, static_cast<uint32_t>(i)};
        }
        // Texts enter in index order, so a slot holds the lowest index with its ranks. Where "a"
        // and "A" share a rank, "a", "b", "A" give 0, 1, 0.
        first[i] = slots[at].text;
    }
    return first;
}

}  // namespace vcl
