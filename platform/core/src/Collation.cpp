#include "vcl/Collation.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include "AsciiRanks.h"
#include "DecodedTexts.h"
#include "IcuSupport.h"
#include "PosixLocale.h"
#include "SortSupport.h"
#include "vcl/Exception.h"
#include "vcl/TextDecoder.h"

namespace vcl {
namespace {

// Below this many texts a batch sorts through ICU alone: building the rank table costs about
// as much as ICU spends on that many texts.
constexpr std::size_t kRanksPayOff = 4096;

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorHandle = std::unique_ptr<UCollator, CollatorCloser>;

// Case never counts: the case level stays off, whatever the locale's rules say. Null when ICU
// cannot open the rules.
CollatorHandle OpenCollator(const std::string& language, UColAttributeValue strength) {
    UErrorCode error = U_ZERO_ERROR;
    CollatorHandle collator(ucol_open(language.c_str(), &error));
    if (U_FAILURE(error)) {
        return nullptr;
    }
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, strength, &error);
    if (U_FAILURE(error)) {
        return nullptr;
    }
    ucol_setAttribute(collator.get(), UCOL_CASE_LEVEL, UCOL_OFF, &error);
    return U_FAILURE(error) ? nullptr : std::move(collator);
}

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

CollationOrder OrderFolded(std::span<const std::string_view> texts) {
    std::vector<SortEntry> entries;
    entries.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string folded = FoldedKey(texts[i].substr(0, 16));
        entries.push_back({{PrefixOf(folded), PrefixOf(folded, 1)}, static_cast<uint32_t>(i), 2});
    }
    return StableOrder(std::move(entries), [&](std::size_t a, std::size_t b) {
        return FoldedCompare(texts[a], texts[b]);
    });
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
    uint64_t KeyPrefix(std::u16string_view text) const;
    CollationOrder OrderByRanks(const AsciiRanks& ascii,
                                std::span<const std::string_view> texts) const;
    CollationOrder OrderByIcu(std::span<const std::string_view> texts) const;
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
    if (batchSize < kRanksPayOff || !decoder->IsUtf8()) {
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

// Most comparisons are settled by the ranks of each string's known ASCII start; the rest go to
// ICU. A known start that is a proper prefix of another's settles it only if it is complete.
CollationOrder Collator::Impl::OrderByRanks(const AsciiRanks& ascii,
                                            std::span<const std::string_view> texts) const {
    const RankBatch batch = RanksOf(ascii, texts);
    DecodedTexts decoded(*decoder, texts);
    std::vector<SortEntry> entries;
    entries.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view ranks = batch.Ranks(i);
        const std::size_t known = batch.complete[i] ? kPrefixWords : ranks.size() / 8;
        SortEntry entry{
            {}, static_cast<uint32_t>(i), static_cast<uint8_t>(std::min(known, kPrefixWords))};
        for (std::size_t word = 0; word < kPrefixWords; ++word) {
            entry.prefix[word] = PrefixOf(ranks, word);
        }
        entries.push_back(entry);
    }
    return StableOrder(std::move(entries), [&](std::size_t a, std::size_t b) {
        const std::string_view ra = batch.Ranks(a);
        const std::string_view rb = batch.Ranks(b);
        const std::size_t n = std::min(ra.size(), rb.size());
        if (const int c = n == 0 ? 0 : std::memcmp(ra.data(), rb.data(), n); c != 0) {
            return c < 0 ? -1 : 1;
        }
        const bool ca = batch.complete[a];
        const bool cb = batch.complete[b];
        if ((ca && ra.size() < rb.size()) || (cb && rb.size() < ra.size()) || (ca && cb)) {
            return (ra.size() > rb.size()) - (ra.size() < rb.size());
        }
        if (texts[a] == texts[b]) {
            return 0;
        }
        const auto [da, db] = decoded.DecodedPair(a, b);
        return CompareDecoded(da, db);
    });
}

// Each string decoded once; the first bytes of its sort key settle most comparisons.
CollationOrder Collator::Impl::OrderByIcu(std::span<const std::string_view> texts) const {
    DecodedTexts decoded(*decoder, texts);
    std::vector<SortEntry> entries;
    entries.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        entries.push_back({{KeyPrefix(decoded.Decoded(i).text)}, static_cast<uint32_t>(i), 1});
    }
    return StableOrder(std::move(entries), [&](std::size_t a, std::size_t b) {
        const auto [da, db] = decoded.DecodedPair(a, b);
        return CompareDecoded(da, db);
    });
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
    thread_local Decoded da;
    thread_local Decoded db;
    da.Assign(*impl_->decoder, a);
    db.Assign(*impl_->decoder, b);
    return impl_->CompareDecoded({da.text, da.invalid}, {db.text, db.invalid});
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
    thread_local std::vector<uint8_t> buffer(256);
    d.Assign(*impl_->decoder, s);
    const int32_t length = IcuLength(d.text.size());
    int32_t n = ucol_getSortKey(impl_->collator.get(), d.text.data(), length, buffer.data(),
                                IcuLength(buffer.size()));
    if (n > IcuLength(buffer.size())) {
        buffer.resize(static_cast<std::size_t>(n));
        n = ucol_getSortKey(impl_->collator.get(), d.text.data(), length, buffer.data(), n);
    }
    if (n <= 0) {
        throw Exception("ICU could not build a sort key");
    }
    // ICU's key ends with its only 0x00, so appending the invalid bytes orders ties by them.
    std::string key;
    key.reserve(static_cast<std::size_t>(n) + d.invalid.size());
    key.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
    key.append(d.invalid);
    return key;
}

CollationOrder Collator::Order(std::span<const std::string_view> texts) const {
    CheckBatchSize(texts.size());
    if (!impl_->collator) {
        return OrderFolded(texts);
    }
    const AsciiRanks* ranks = impl_->RanksFor(texts.size());
    return ranks ? impl_->OrderByRanks(*ranks, texts) : impl_->OrderByIcu(texts);
}

std::vector<std::size_t> Collator::FirstEqual(std::span<const std::string_view> texts) const {
    CheckBatchSize(texts.size());
    const AsciiRanks* ranks = impl_->collator ? impl_->RanksFor(texts.size()) : nullptr;
    const auto known = [&](std::string_view s) { return ranks->Known(s); };
    if (ranks && std::all_of(texts.begin(), texts.end(), known)) {
        return FirstEqualByRanks(*ranks, texts);
    }
    std::vector<std::size_t> first(texts.size());
    const CollationOrder order = Order(texts);
    std::size_t runFirst = 0;
    for (std::size_t k = 0; k < order.indexes.size(); ++k) {
        const std::size_t n = order.indexes[k];
        if (!order.equalToPrevious[k]) {
            runFirst = n;  // the order is stable, so a run starts with its first text
        }
        first[n] = runFirst;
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
