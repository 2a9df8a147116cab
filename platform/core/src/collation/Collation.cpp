#include "vcl/Collation.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>

#include "AsciiRanks.h"
#include "DecodedTexts.h"
#include "SortSupport.h"
#include "icu/IcuSupport.h"
#include "text/PosixLocale.h"
#include "vcl/Exception.h"
#include "vcl/TextDecoder.h"

namespace vcl {
namespace {

// Below this many texts a batch sorts through ICU alone: building the rank table costs about
// as much as ICU spends on that many texts.
constexpr std::size_t kRanksPayOff = 4096;

// A text decoded for one comparison; a thread's own, so its buffers are reused.
struct Decoded {
    std::u16string text;
    std::string invalid;

    void Assign(const TextDecoder& decoder, std::string_view s) {
        text.clear();
        invalid.clear();
        decoder.Append(s, text, invalid);
    }
};

// A sort entry counts texts in 32 bits.
void CheckBatchSize(std::size_t size) {
    if (size > std::numeric_limits<uint32_t>::max() - 1) {
        throw Exception("Too many texts to sort");
    }
}

}  // namespace

struct Collator::Impl {
    std::optional<TextDecoder> ownDecoder;  // none when the decoder is the user's
    const TextDecoder* decoder = nullptr;
    CollatorHandle collator;  // null: ASCII byte fallback
    std::string language;
    mutable std::once_flag ranksOnce;
    mutable std::optional<AsciiRanks> ranks;

    void Open(std::string_view rules, const TextDecoder& textDecoder);
    // The rank table, for a batch of batchSize texts that repays it; null where none applies.
    const AsciiRanks* RanksFor(std::size_t batchSize) const;
    // ICU's comparison of decoded texts, ties broken by their invalid bytes.
    int CompareDecoded(const DecodedTexts::Text& a, const DecodedTexts::Text& b) const;
    // Compare with ICU: both texts decoded afresh into buffers of the thread's own.
    int CompareIcu(std::string_view a, std::string_view b) const;
    // Compare for a batch that sorts by ranks, on texts and their entries: ICU only where the
    // ranks cannot tell.
    int CompareByRanks(const AsciiRanks& ascii, std::span<const std::string_view> texts,
                       const SortEntry& ea, const SortEntry& eb) const;
    SortEntry RankEntry(const AsciiRanks& ascii, std::string_view text, std::size_t index) const;
    // Gives entry the ranks of its text's known start that follow its first depth prefixes.
    static void RefineByRanks(const AsciiRanks& ascii, std::span<const std::string_view> texts,
                              SortEntry& entry, std::size_t depth);
    uint64_t KeyPrefix(std::u16string_view text) const;
    // Calls use(entries, compare, refine) with sort entries for texts, the three-way comparison
    // of two entries that completes what their prefixes tell, and what gives an entry the next
    // words of its text (see SortEntries), in the way that suits this batch.
    template <class Use>
    decltype(auto) WithEntries(std::span<const std::string_view> texts, Use use) const;
};

void Collator::Impl::Open(std::string_view rules, const TextDecoder& textDecoder) {
    decoder = &textDecoder;
    language = rules;
    if (textDecoder.KnowsCodeset()) {
        collator = OpenCollator(language, UCOL_SECONDARY);
    }
}

// Ranks stand for ASCII characters, so they apply only where every ASCII byte is one.
const AsciiRanks* Collator::Impl::RanksFor(std::size_t batchSize) const {
    if (!collator || batchSize < kRanksPayOff || !decoder->IsUtf8()) {
        return nullptr;
    }
    std::call_once(ranksOnce, [this] {
        const CollatorHandle primary = OpenCollator(language, UCOL_PRIMARY);
        if (primary) {
            ranks = AsciiRanks::For(collator.get(), primary.get());
        }
    });
    return ranks ? &*ranks : nullptr;
}

int Collator::Impl::CompareDecoded(const DecodedTexts::Text& a, const DecodedTexts::Text& b) const {
    const int c = Collate(collator.get(), a.text, b.text);
    return c != 0 ? c : CompareBytes(a.invalid, b.invalid);
}

int Collator::Impl::CompareIcu(std::string_view a, std::string_view b) const {
    thread_local Decoded da;
    thread_local Decoded db;
    da.Assign(*decoder, a);
    db.Assign(*decoder, b);
    return CompareDecoded({da.text, da.invalid}, {db.text, db.invalid});
}

// The known starts settle most comparisons; a known start that is a proper prefix of the
// other's settles it only if it is complete. ICU needs no decoding for valid UTF-8.
int Collator::Impl::CompareByRanks(const AsciiRanks& ascii, std::span<const std::string_view> texts,
                                   const SortEntry& ea, const SortEntry& eb) const {
    const auto start = [&](const SortEntry& e) {
        return e.knownBytes == kLongStart ? ascii.KnownStartOf(texts[e.index]).bytes
                                          : std::string_view(e.text, e.knownBytes);
    };
    const AsciiRanks::RankOrder order = ascii.CompareRanks(start(ea), start(eb));
    if (order.first != 0) {
        return order.first;
    }
    if ((ea.complete && order.length < 0) || (eb.complete && order.length > 0) ||
        (ea.complete && eb.complete)) {
        return order.length;
    }
    const std::string_view a = texts[ea.index];
    const std::string_view b = texts[eb.index];
    if (a == b) {
        return 0;
    }
    return ea.valid && eb.valid ? CollateUtf8(collator.get(), a, b) : CompareIcu(a, b);
}

// What a sort by ranks keeps of a text: the first ranks of its known start, and that start.
SortEntry Collator::Impl::RankEntry(const AsciiRanks& ascii, std::string_view text,
                                    std::size_t index) const {
    const AsciiRanks::KnownStart known = ascii.KnownStartOf(text);
    SortEntry entry{};
    entry.text = text.data();
    entry.index = static_cast<uint32_t>(index);
    const std::size_t ranks = ascii.WritePrefix(known.bytes, entry.prefix);
    entry.known = static_cast<uint32_t>(known.complete ? kPrefixBytes : ranks);
    entry.complete = known.complete;
    entry.valid = known.complete || IsValidUtf8(text.substr(known.bytes.size()));
    entry.knownBytes = static_cast<uint32_t>(std::min<std::size_t>(known.bytes.size(), kLongStart));
    return entry;
}

// The words are those of a complete start, or as many as its ranks fill.
void Collator::Impl::RefineByRanks(const AsciiRanks& ascii, std::span<const std::string_view> texts,
                                   SortEntry& entry, std::size_t depth) {
    const std::string_view known = entry.knownBytes == kLongStart
                                       ? ascii.KnownStartOf(texts[entry.index]).bytes
                                       : std::string_view(entry.text, entry.knownBytes);
    const std::size_t ranks = ascii.WritePrefix(known, entry.prefix, kPrefixBytes * depth);
    entry.known = static_cast<uint32_t>(entry.complete ? kPrefixBytes : ranks);
}

// A partial key orders consistently with ucol_strcoll, so unequal prefixes settle a comparison.
uint64_t Collator::Impl::KeyPrefix(std::u16string_view text) const {
    UCharIterator iterator;
    uiter_setString(&iterator, text.data(), IcuLength(text.size()));
    uint32_t state[2] = {0, 0};
    uint8_t bytes[8] = {};
    UErrorCode error = U_ZERO_ERROR;
    ucol_nextSortKeyPart(collator.get(), &iterator, state, bytes, sizeof bytes, &error);
    CheckIcu("Building a sort key", error);
    // A key shorter than 8 bytes pads with 0, its terminator.
    return PrefixOf(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

// Without ICU, folded bytes; for large UTF-8 batches, the ranks of each text's ASCII start;
// otherwise ICU, each text decoded once and the first bytes of its sort key in its entry.
template <class Use>
decltype(auto) Collator::Impl::WithEntries(std::span<const std::string_view> texts, Use use) const {
    std::vector<SortEntry> entries;
    entries.reserve(texts.size());
    if (!collator) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string folded = FoldedKey(texts[i].substr(0, kPrefixBytes));
            SortEntry entry{};
            for (std::size_t word = 0; word < kPrefixWords; ++word) {
                entry.prefix[word] = PrefixOf(folded, word);
            }
            entry.index = static_cast<uint32_t>(i);
            entry.known = kPrefixBytes;
            entries.push_back(entry);
        }
        return use(
            entries,
            [&](const SortEntry& a, const SortEntry& b) {
                return FoldedCompare(texts[a.index], texts[b.index]);
            },
            [&](SortEntry& entry, std::size_t depth) {
                const std::string_view rest = texts[entry.index].substr(
                    std::min(texts[entry.index].size(), kPrefixBytes * depth));
                const std::string folded = FoldedKey(rest.substr(0, kPrefixBytes));
                for (std::size_t word = 0; word < kPrefixWords; ++word) {
                    entry.prefix[word] = PrefixOf(folded, word);
                }
            });
    }
    if (const AsciiRanks* ascii = RanksFor(texts.size())) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            entries.push_back(RankEntry(*ascii, texts[i], i));
        }
        return use(
            entries,
            [&](const SortEntry& a, const SortEntry& b) {
                return CompareByRanks(*ascii, texts, a, b);
            },
            [&](SortEntry& entry, std::size_t depth) {
                RefineByRanks(*ascii, texts, entry, depth);
            });
    }
    DecodedTexts decoded(*decoder, texts);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SortEntry entry{};
        entry.prefix[0] = KeyPrefix(decoded.Decoded(i).text);
        entry.index = static_cast<uint32_t>(i);
        entry.known = 8;
        entries.push_back(entry);
    }
    // A key's prefix is never all definite: these entries are never refined.
    return use(
        entries,
        [&](const SortEntry& a, const SortEntry& b) {
            const auto [da, db] = decoded.DecodedPair(a.index, b.index);
            return CompareDecoded(da, db);
        },
        [](SortEntry& entry, std::size_t) { entry.known = 0; });
}

Collator::Collator(std::string_view posixLocale) : impl_(std::make_unique<Impl>()) {
    const PosixLocale parts = SplitPosixLocale(posixLocale);
    impl_->ownDecoder.emplace(parts.codeset);
    impl_->Open(parts.language, *impl_->ownDecoder);
}

Collator::Collator(std::string_view language, const TextDecoder& decoder)
    : impl_(std::make_unique<Impl>()) {
    impl_->Open(language, decoder);
}

Collator::~Collator() = default;
Collator::Collator(Collator&& other) noexcept = default;
Collator& Collator::operator=(Collator&& other) noexcept = default;

const Collator& Collator::UserDefault() {
    static const Collator instance(
        SplitPosixLocale(FirstLocaleVariable({"LC_ALL", "LC_COLLATE", "LANG"})).language,
        TextDecoder::UserDefault());
    return instance;
}

int Collator::Compare(std::string_view a, std::string_view b) const {
    if (!impl_->collator) {
        return FoldedCompare(a, b);
    }
    return impl_->CompareIcu(a, b);
}

int Collator::CompareText(std::u16string_view a, std::u16string_view b) const {
    if (!impl_->collator) {
        const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (fold(a[i]) != fold(b[i])) {
                return fold(a[i]) < fold(b[i]) ? -1 : 1;
            }
        }
        return (a.size() > b.size()) - (a.size() < b.size());
    }
    return impl_->CompareDecoded({a, {}}, {b, {}});
}

std::string Collator::SortKey(std::string_view s) const {
    if (!impl_->collator) {
        return FoldedKey(s);
    }
    thread_local Decoded d;
    d.Assign(*impl_->decoder, s);
    // ICU's key ends with its only 0x00, so appending the invalid bytes orders ties by them.
    std::string key;
    AppendSortKey(impl_->collator.get(), d.text, key);
    key.append(d.invalid);
    return key;
}

CollationOrder Collator::Order(std::span<const std::string_view> texts) const {
    CheckBatchSize(texts.size());
    return impl_->WithEntries(texts,
                              [](std::vector<SortEntry>& entries, auto compare, auto refine) {
                                  return StableOrder(std::move(entries), compare, refine);
                              });
}

void Collator::SortLatestFirst(std::vector<std::string_view>& texts,
                               std::vector<uint32_t>& tags) const {
    CheckBatchSize(texts.size());
    impl_->WithEntries(texts, [&](std::vector<SortEntry>& entries, auto compare, auto refine) {
        SortEntries(entries, compare, EqualTexts::kLatestFirst, refine);
        PermuteBySorted(texts, tags, std::move(entries));
    });
}

std::vector<std::size_t> Collator::FirstEqual(std::span<const std::string_view> texts) const {
    const auto textOf = [](const void* item) {
        return std::optional(*static_cast<const std::string_view*>(item));
    };
    const std::vector<uint32_t> first =
        FirstEqualOf({texts.data(), sizeof(std::string_view), texts.size(), textOf});
    return {first.begin(), first.end()};
}

// Texts the ranks know are grouped by a hash of their ranks; otherwise the first text of each
// run of equal texts in a stable order is the first of them.
std::vector<uint32_t> Collator::FirstEqualOf(const ItemTexts& items) const {
    CheckBatchSize(items.count);
    if (const AsciiRanks* ranks = impl_->RanksFor(items.count)) {
        if (std::optional<std::vector<uint32_t>> first = FirstEqualByRanks(*ranks, items)) {
            return std::move(*first);
        }
    }
    std::vector<std::string_view> present;
    std::vector<uint32_t> itemOf;
    for (std::size_t i = 0; i < items.count; ++i) {
        if (const std::optional<std::string_view> text = items(i)) {
            present.push_back(*text);
            itemOf.push_back(static_cast<uint32_t>(i));
        }
    }
    std::vector<uint32_t> first(items.count, static_cast<uint32_t>(items.count));
    const CollationOrder order = Order(present);
    uint32_t runFirst = 0;
    for (std::size_t k = 0; k < order.indexes.size(); ++k) {
        const uint32_t item = itemOf[order.indexes[k]];
        if (!order.equalToPrevious[k]) {
            runFirst = item;  // the order is stable, so a run starts with its first text
        }
        first[item] = runFirst;
    }
    return first;
}

int Collator::CompareKeys(std::string_view ka, std::string_view kb) noexcept {
    return CompareBytes(ka, kb);
}

bool Collator::UsesIcu() const noexcept {
    return impl_->collator != nullptr;
}

}  // namespace vcl
