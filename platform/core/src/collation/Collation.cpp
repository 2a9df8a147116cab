#include "vcl/Collation.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <span>

#include "AsciiRanks.h"
#include "SortSupport.h"
#include "icu/IcuSupport.h"
#include "text/PosixLocale.h"
#include "vcl/Exception.h"
#include "vcl/TextDecoder.h"

namespace vcl {
namespace {

// Below this many texts a batch sorts by ICU's sort keys alone: building the rank table costs
// about as much as ICU spends on that many texts.
constexpr std::size_t kRanksPayOff = 4096;

// A text decoded for one comparison or key; a thread's own, so its buffers are reused.
struct Decoded {
    std::u16string text;
    std::string invalid;

    void Assign(const TextDecoder& decoder, std::string_view s) {
        text.clear();
        invalid.clear();
        decoder.Append(s, text, invalid);
    }
};

// The text of a sort by ranks' entry, and its start that collates by rank.
std::string_view TextOf(std::span<const std::string_view> texts, const SortEntry& e) {
    return e.size == kLongText ? texts[e.index] : std::string_view(e.text, e.size);
}
std::string_view KnownStart(const AsciiRanks& ascii, std::span<const std::string_view> texts,
                            const SortEntry& e) {
    return e.knownBytes == kLongStart ? ascii.KnownStartOf(TextOf(texts, e)).bytes
                                      : std::string_view(e.text, e.knownBytes);
}

// A sort counts texts in 32 bits.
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
    // Compare with ICU: both texts decoded afresh into buffers of the thread's own.
    int CompareIcu(std::string_view a, std::string_view b) const;
    // Appends the sort key of text, which compares as Compare compares the text.
    void AppendKey(std::string_view text, std::string& key) const;
    SortKeys KeysOf(std::span<const std::string_view> texts) const;
    // The order of texts by their ranks, equal texts latest first.
    std::vector<uint32_t> RankOrder(const AsciiRanks& ascii,
                                    std::span<const std::string_view> texts) const;
    // Compare for a batch that sorts by ranks, on texts and their entries: ICU only where the
    // ranks cannot tell.
    int CompareByRanks(const AsciiRanks& ascii, std::span<const std::string_view> texts,
                       const SortEntry& ea, const SortEntry& eb) const;
    SortEntry RankEntry(const AsciiRanks& ascii, std::string_view text, std::size_t index) const;
    // Gives entry the ranks of its text's known start that follow its first depth prefixes.
    static void RefineByRanks(const AsciiRanks& ascii, std::span<const std::string_view> texts,
                              SortEntry& entry, std::size_t depth);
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

int Collator::Impl::CompareIcu(std::string_view a, std::string_view b) const {
    thread_local Decoded da;
    thread_local Decoded db;
    da.Assign(*decoder, a);
    db.Assign(*decoder, b);
    const int c = Collate(collator.get(), da.text, db.text);
    return c != 0 ? c : CompareBytes(da.invalid, db.invalid);
}

// ICU's key ends with its only 0x00, so the invalid bytes appended after it break the ties of
// equal texts exactly as CompareIcu does.
void Collator::Impl::AppendKey(std::string_view text, std::string& key) const {
    if (!collator) {
        key.append(FoldedKey(text));
        return;
    }
    thread_local Decoded d;
    d.Assign(*decoder, text);
    AppendSortKey(collator.get(), d.text, key);
    key.append(d.invalid);
}

SortKeys Collator::Impl::KeysOf(std::span<const std::string_view> texts) const {
    SortKeys keys;
    for (const std::string_view text : texts) {
        keys.Add([&](std::string& key) { AppendKey(text, key); });
    }
    return keys;
}

std::vector<uint32_t> Collator::Impl::RankOrder(const AsciiRanks& ascii,
                                                std::span<const std::string_view> texts) const {
    std::vector<SortEntry> entries;
    entries.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        entries.push_back(RankEntry(ascii, texts[i], i));
    }
    SortEntries(
        entries,
        [&](const SortEntry& a, const SortEntry& b) { return CompareByRanks(ascii, texts, a, b); },
        [&](SortEntry& entry, std::size_t depth) { RefineByRanks(ascii, texts, entry, depth); });
    return OrderOf(std::move(entries));
}

// The known starts settle most comparisons; a known start that is a proper prefix of the
// other's settles it only if it is complete, and equal ones only if both are complete and
// exact. ICU needs no decoding for valid UTF-8.
int Collator::Impl::CompareByRanks(const AsciiRanks& ascii, std::span<const std::string_view> texts,
                                   const SortEntry& ea, const SortEntry& eb) const {
    const AsciiRanks::RankOrder order =
        ascii.CompareRanks(KnownStart(ascii, texts, ea), KnownStart(ascii, texts, eb));
    if (order.first != 0) {
        return order.first;
    }
    if ((ea.complete && order.length < 0) || (eb.complete && order.length > 0) ||
        (ea.complete && eb.complete && ea.exact && eb.exact)) {
        return order.length;
    }
    const std::string_view a = TextOf(texts, ea);
    const std::string_view b = TextOf(texts, eb);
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
    entry.exact = known.exact;
    entry.valid = known.complete || IsValidUtf8(text.substr(known.bytes.size()));
    entry.size = static_cast<uint32_t>(std::min<std::size_t>(text.size(), kLongText));
    entry.knownBytes = static_cast<uint32_t>(std::min<std::size_t>(known.bytes.size(), kLongStart));
    return entry;
}

// The words are those of a complete start, or as many as its ranks fill.
void Collator::Impl::RefineByRanks(const AsciiRanks& ascii, std::span<const std::string_view> texts,
                                   SortEntry& entry, std::size_t depth) {
    const std::string_view known = KnownStart(ascii, texts, entry);
    const std::size_t ranks = ascii.WritePrefix(known, entry.prefix, kPrefixBytes * depth);
    entry.known = static_cast<uint32_t>(entry.complete ? kPrefixBytes : ranks);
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
    return Collate(impl_->collator.get(), a, b);
}

std::vector<uint32_t> Collator::OrderLatestFirst(std::span<const std::string_view> texts) const {
    CheckBatchSize(texts.size());
    if (const AsciiRanks* ascii = impl_->RanksFor(texts.size())) {
        return impl_->RankOrder(*ascii, texts);
    }
    return impl_->KeysOf(texts).Order(EqualTexts::kLatestFirst);
}

// Texts the ranks know are grouped by a hash of their ranks; otherwise by their sort keys, each
// run of equal keys in the given order led by its first text.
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
    const SortKeys keys = impl_->KeysOf(present);
    const std::vector<uint32_t> order = keys.Order(EqualTexts::kGivenOrder);
    std::vector<uint32_t> first(items.count, static_cast<uint32_t>(items.count));
    for (std::size_t k = 0; k < order.size(); ++k) {
        const bool startsRun = k == 0 || keys.Key(order[k - 1]) != keys.Key(order[k]);
        first[itemOf[order[k]]] = startsRun ? itemOf[order[k]] : first[itemOf[order[k - 1]]];
    }
    return first;
}

bool Collator::UsesIcu() const noexcept {
    return impl_->collator != nullptr;
}

}  // namespace vcl
