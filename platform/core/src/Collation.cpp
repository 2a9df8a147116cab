#include "vcl/Collation.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>

#include "vcl/Exception.h"

namespace vcl {
namespace {

// ---- Plain helpers -------------------------------------------------------------------------

struct LocaleParts {
    std::string icuId;    // language[_territory], "" for root
    std::string codeset;  // "" when the name has none
};

LocaleParts SplitPosixLocale(std::string_view name) {
    const std::string_view base = name.substr(0, name.find('@'));
    const std::size_t dot = base.find('.');
    std::string_view language = base.substr(0, dot);
    const std::string_view codeset = dot == std::string_view::npos ? "" : base.substr(dot + 1);
    if (language == "C" || language == "POSIX") {
        language = {};
    }
    return {std::string(language), std::string(codeset)};
}

int32_t IcuLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        throw Exception("Text too long to collate");
    }
    return static_cast<int32_t>(size);
}

void ThrowIcuFailure(UErrorCode error) {
    if (error == U_MEMORY_ALLOCATION_ERROR) {
        throw std::bad_alloc();
    }
    throw Exception(std::string("Collation failed: ") + u_errorName(error));
}

int CompareBytes(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = std::min(a.size(), b.size());
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0) {
        return c < 0 ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldedKey(std::string_view s) {
    std::string key(s);
    std::transform(key.begin(), key.end(), key.begin(), FoldAscii);
    return key;
}

int FoldedCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

int FromIcu(UCollationResult r) {
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

// ---- Decoding ------------------------------------------------------------------------------

// Text as the collator sees it, plus the bytes that did not decode (each became one U+FFFD).
struct Decoded {
    std::u16string text;
    std::string invalid;
};

void AppendUtf8(std::string_view s, std::u16string& text, std::string& invalid) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t length = IcuLength(s.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0) {
            if (U_IS_BMP(c)) {
                text.push_back(static_cast<char16_t>(c));
            } else {
                text.push_back(U16_LEAD(c));
                text.push_back(U16_TRAIL(c));
            }
            continue;
        }
        // U8_NEXT skips a maximal ill-formed run; each of its bytes counts on its own.
        const auto count = static_cast<std::size_t>(i - start);
        text.append(count, u'\uFFFD');
        invalid.append(s.substr(static_cast<std::size_t>(start), count));
    }
}

// Converter callback: every byte of an unassigned, illegal or irregular sequence becomes one
// U+FFFD and is appended to the std::string the context points to.
void RecordInvalidBytes(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits,
                        int32_t length, UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    auto* invalid = static_cast<std::string*>(const_cast<void*>(context));
    static const UChar replacement = 0xFFFD;
    *error = U_ZERO_ERROR;
    try {
        invalid->append(codeUnits, static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        *error = U_MEMORY_ALLOCATION_ERROR;  // must not unwind through ICU
        return;
    }
    for (int32_t i = 0; i < length && U_SUCCESS(*error); ++i) {
        ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
    }
}

// ---- ICU objects ---------------------------------------------------------------------------

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
struct SetCloser {
    void operator()(USet* s) const { uset_close(s); }
};
using CollatorHandle = std::unique_ptr<UCollator, CollatorCloser>;
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;
using SetHandle = std::unique_ptr<USet, SetCloser>;

ConverterHandle OpenConverter(const std::string& codeset) {
    UErrorCode error = U_ZERO_ERROR;
    ConverterHandle converter(ucnv_open(codeset.c_str(), &error));
    return U_FAILURE(error) ? nullptr : std::move(converter);
}

// Case never counts: the case level stays off, whatever the locale's rules say.
CollatorHandle OpenCollator(const std::string& icuId, UColAttributeValue strength) {
    UErrorCode error = U_ZERO_ERROR;
    CollatorHandle collator(ucol_open(icuId.c_str(), &error));
    if (U_FAILURE(error)) {
        return nullptr;
    }
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, strength, &error);
    ucol_setAttribute(collator.get(), UCOL_CASE_LEVEL, UCOL_OFF, &error);
    return U_FAILURE(error) ? nullptr : std::move(collator);
}

// ---- ASCII without ICU ---------------------------------------------------------------------

// In most locales each ASCII character has a single collation element, so ASCII text collates
// as the sequence of its characters' ranks (ignorable ones left out). Built from the collator
// and used only where that holds. Characters that begin a contraction made of ASCII only (Czech
// "ch", Danish "aa") stop the fast path, like non-ASCII bytes.
class AsciiRanks {
public:
    static std::optional<AsciiRanks> For(const UCollator* collator, const std::string& icuId);

    // True when all of s collates by rank.
    bool Known(std::string_view s) const {
        return std::all_of(s.begin(), s.end(), [&](char c) { return Safe(c); });
    }

    // Writes the ranks of the start of s that collates by rank to out (room for s.size()
    // bytes) and returns how many. That start is all of s (complete is set) or stops short of
    // the first other byte by the characters a contraction with it could take in.
    std::size_t WriteKnownRanks(std::string_view s, char* out, bool& complete) const {
        std::size_t n = 0;
        std::size_t i = 0;
        for (; i < s.size() && Safe(s[i]); ++i) {
            const uint8_t r = rank_[static_cast<unsigned char>(s[i])];
            out[n] = static_cast<char>(r);
            n += r != 0;
        }
        complete = i == s.size();
        for (std::size_t k = complete ? i : i - std::min(i, context_); k < i; ++k) {
            n -= rank_[static_cast<unsigned char>(s[k])] != 0;
        }
        return n;
    }

    // Compare of two strings that are Known.
    int CompareKnown(std::string_view a, std::string_view b) const;

private:
    bool Safe(char c) const {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && !stop_[u];
    }
    bool ReadContractions(const UCollator* collator);
    bool ReadRanks(const UCollator* collator, const UCollator* primary);

    std::array<uint8_t, 128> rank_{};  // 0: ignorable
    std::array<bool, 128> stop_{};
    std::size_t context_ = 1;  // ASCII characters a mixed contraction can begin with
};

std::optional<AsciiRanks> AsciiRanks::For(const UCollator* collator, const std::string& icuId) {
    UErrorCode error = U_ZERO_ERROR;
    if (ucol_getAttribute(collator, UCOL_NUMERIC_COLLATION, &error) != UCOL_OFF ||
        U_FAILURE(error)) {
        return std::nullopt;  // digit runs collate as numbers
    }
    const CollatorHandle primary = OpenCollator(icuId, UCOL_PRIMARY);
    AsciiRanks ranks;
    if (!primary || !ranks.ReadContractions(collator) ||
        !ranks.ReadRanks(collator, primary.get())) {
        return std::nullopt;
    }
    return ranks;
}

bool AsciiRanks::ReadContractions(const UCollator* collator) {
    const SetHandle contractions(uset_openEmpty());
    const SetHandle expansions(uset_openEmpty());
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
    for (int32_t i = 0; i < uset_getItemCount(contractions.get()); ++i) {
        UChar text[64];
        UChar32 start;
        UChar32 end;
        const int32_t length = uset_getItem(contractions.get(), i, &start, &end, text,
                                            static_cast<int32_t>(std::size(text)), &error);
        if (U_FAILURE(error)) {
            return false;  // too long to read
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
    std::vector<UChar> order;
    for (UChar c = 0; c < 0x80; ++c) {
        const bool ignorable = ucol_strcoll(collator, &c, 1, nullptr, 0) == UCOL_EQUAL;
        if (!ignorable) {
            order.push_back(c);
        } else if (ucol_strcoll(primary, &c, 1, nullptr, 0) != UCOL_EQUAL) {
            return false;
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](UChar a, UChar b) {
        return ucol_strcoll(collator, &a, 1, &b, 1) == UCOL_LESS;
    });
    uint8_t rank = 1;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && ucol_strcoll(collator, &order[k - 1], 1, &order[k], 1) != UCOL_EQUAL) {
            if (ucol_strcoll(primary, &order[k - 1], 1, &order[k], 1) == UCOL_EQUAL) {
                return false;
            }
            ++rank;
        }
        rank_[order[k]] = rank;
    }
    return true;
}

int AsciiRanks::CompareKnown(std::string_view a, std::string_view b) const {
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < a.size() && rank_[static_cast<unsigned char>(a[i])] == 0) {
            ++i;
        }
        while (j < b.size() && rank_[static_cast<unsigned char>(b[j])] == 0) {
            ++j;
        }
        if (i == a.size() || j == b.size()) {
            return (i < a.size()) - (j < b.size());
        }
        const uint8_t ra = rank_[static_cast<unsigned char>(a[i++])];
        const uint8_t rb = rank_[static_cast<unsigned char>(b[j++])];
        if (ra != rb) {
            return ra < rb ? -1 : 1;
        }
    }
}

// ---- Batches -------------------------------------------------------------------------------

// Rank strings of many texts in one buffer rather than one allocation each.
struct Batch {
    std::string flat;
    std::vector<std::size_t> end;  // text i owns flat[end[i - 1], end[i])
    std::vector<bool> complete;    // its whole length was known

    std::string_view Ranks(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : end[i - 1];
        return std::string_view(flat).substr(begin, end[i] - begin);
    }
};

// What a batch sort moves around: a text's index and the first bytes of an order that agrees
// with the collator, as two big-endian words, so most comparisons never leave the array. The
// first `known` words are definite: definite words that differ settle a comparison; anything
// else asks the full comparison.
constexpr std::size_t kPrefixWords = 8;

struct SortEntry {
    uint64_t prefix[kPrefixWords];
    uint32_t index;  // a list counts its lines in an int, so an index always fits
    uint8_t known;
};

// Bytes [8 * word, 8 * word + 8) of bytes, big-endian, padded with 0 (below every byte that can
// follow, so a shorter order sorts first).
uint64_t PrefixOf(std::string_view bytes, std::size_t word = 0) {
    uint64_t prefix = 0;
    for (std::size_t i = 8 * word; i < 8 * word + 8; ++i) {
        prefix = prefix << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    }
    return prefix;
}

// Sorts entries by prefix and then compare (three-way on indexes), the index breaking ties so
// the sort is stable.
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

// The known ranks of each text, in one buffer.
Batch RanksOf(const AsciiRanks& ascii, std::span<const std::string_view> texts) {
    Batch batch;
    std::size_t bytes = 0;
    for (std::string_view s : texts) {
        bytes += s.size();
    }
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

// Texts that collate by rank are equal exactly when their ranks are, so hashing the ranks finds
// each text's first equal one in linear time. Open addressing over one buffer of ranks keeps
// it to a few allocations.
std::vector<std::size_t> FirstEqualByRanks(const AsciiRanks& ascii,
                                           std::span<const std::string_view> texts) {
    const Batch batch = RanksOf(ascii, texts);
    // Small slots, so that more of the table stays in the cache.
    struct Slot {
        uint32_t hash;
        uint32_t text;  // kFree when unused
    };
    constexpr uint32_t kFree = std::numeric_limits<uint32_t>::max();
    std::size_t size = 16;
    while (size < 2 * texts.size()) {
        size *= 2;
    }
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
        first[i] = slots[at].text;
    }
    return first;
}

}  // namespace

struct Collator::Impl {
    CollatorHandle collator;            // null: ASCII byte fallback
    ConverterHandle converter;          // null: the codeset is UTF-8
    std::optional<AsciiRanks> ascii;    // UTF-8 only, where the checks pass
    mutable std::mutex converterMutex;  // a converter holds state; the collator does not

    void Append(std::string_view s, std::u16string& text, std::string& invalid) const;
    void AppendConverted(std::string_view s, std::u16string& text, std::string& invalid) const;
    void Decode(std::string_view s, Decoded& out) const;
    int CompareIcu(std::string_view a, std::string_view b) const;
    // ICU's comparison of decoded texts, ties broken by their invalid bytes.
    int CompareDecoded(std::u16string_view a, std::string_view invalidA, std::u16string_view b,
                       std::string_view invalidB) const;
    class DecodedTexts;
    uint64_t KeyPrefix(std::u16string_view text) const;
    CollationOrder OrderByRanks(std::span<const std::string_view> texts) const;
    CollationOrder OrderByIcu(std::span<const std::string_view> texts) const;
};

void Collator::Impl::Append(std::string_view s, std::u16string& text, std::string& invalid) const {
    if (converter) {
        AppendConverted(s, text, invalid);
    } else {
        AppendUtf8(s, text, invalid);
    }
}

void Collator::Impl::AppendConverted(std::string_view s, std::u16string& text,
                                     std::string& invalid) const {
    const int32_t length = IcuLength(s.size());
    const std::size_t textBefore = text.size();
    const std::size_t invalidBefore = invalid.size();
    std::lock_guard lock(converterMutex);
    UConverterToUCallback oldAction;
    const void* oldContext;
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), RecordInvalidBytes, &invalid, &oldAction, &oldContext,
                        &error);
    std::size_t room = s.size() + 1;
    for (;;) {
        text.resize(textBefore + room);
        invalid.resize(invalidBefore);
        error = U_ZERO_ERROR;
        // ucnv_toUChars resets the converter first, so a retry starts afresh.
        const int32_t n = ucnv_toUChars(converter.get(), text.data() + textBefore, IcuLength(room),
                                        s.data(), length, &error);
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            room = static_cast<std::size_t>(n) + 1;
            continue;
        }
        text.resize(U_FAILURE(error) ? textBefore : textBefore + static_cast<std::size_t>(n));
        if (U_FAILURE(error)) {
            ThrowIcuFailure(error);
        }
        return;
    }
}

void Collator::Impl::Decode(std::string_view s, Decoded& out) const {
    out.text.clear();
    out.invalid.clear();
    Append(s, out.text, out.invalid);
}

int Collator::Impl::CompareIcu(std::string_view a, std::string_view b) const {
    thread_local Decoded da;
    thread_local Decoded db;
    Decode(a, da);
    Decode(b, db);
    return CompareDecoded(da.text, da.invalid, db.text, db.invalid);
}

int Collator::Impl::CompareDecoded(std::u16string_view a, std::string_view invalidA,
                                   std::u16string_view b, std::string_view invalidB) const {
    const int c = FromIcu(
        ucol_strcoll(collator.get(), a.data(), IcuLength(a.size()), b.data(), IcuLength(b.size())));
    return c != 0 ? c : CompareBytes(invalidA, invalidB);
}

// A partial key orders consistently with ucol_strcoll, so unequal prefixes settle a comparison.
uint64_t Collator::Impl::KeyPrefix(std::u16string_view text) const {
    UCharIterator iterator;
    uiter_setString(&iterator, text.data(), IcuLength(text.size()));
    uint32_t state[2] = {0, 0};
    uint8_t bytes[8] = {};
    UErrorCode error = U_ZERO_ERROR;
    ucol_nextSortKeyPart(collator.get(), &iterator, state, bytes, sizeof bytes, &error);
    if (U_FAILURE(error)) {
        ThrowIcuFailure(error);
    }
    // A key shorter than 8 bytes pads with 0, its terminator.
    return PrefixOf(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

// The texts a sort hands to ICU, each decoded on first need into buffers they share, so that
// no text is decoded twice and none costs an allocation of its own.
class Collator::Impl::DecodedTexts {
public:
    DecodedTexts(const Impl& impl, std::span<const std::string_view> texts)
        : impl_(impl), texts_(texts), slot_(texts.size(), kNone) {}

    // Compare of texts a and b, through ICU.
    int Compare(std::size_t a, std::size_t b) {
        const Span sa = SpanOf(a);
        const Span sb = SpanOf(b);
        const std::u16string_view text(text_);
        const std::string_view invalid(invalid_);
        return impl_.CompareDecoded(text.substr(sa.text, sa.textEnd - sa.text),
                                    invalid.substr(sa.invalid, sa.invalidEnd - sa.invalid),
                                    text.substr(sb.text, sb.textEnd - sb.text),
                                    invalid.substr(sb.invalid, sb.invalidEnd - sb.invalid));
    }

private:
    struct Span {
        std::size_t text, textEnd, invalid, invalidEnd;
    };
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    Span SpanOf(std::size_t i) {
        if (slot_[i] == kNone) {
            const std::size_t text = text_.size();
            const std::size_t invalid = invalid_.size();
            impl_.Append(texts_[i], text_, invalid_);
            slot_[i] = spans_.size();
            spans_.push_back({text, text_.size(), invalid, invalid_.size()});
        }
        return spans_[slot_[i]];
    }

    const Impl& impl_;
    std::span<const std::string_view> texts_;
    std::vector<std::size_t> slot_;  // index into spans_, or kNone
    std::vector<Span> spans_;
    std::u16string text_;
    std::string invalid_;
};

// Most comparisons are settled by the ranks of each string's known ASCII start; the rest go to
// ICU. A known start that is a proper prefix of another's settles it only if it is complete.
CollationOrder Collator::Impl::OrderByRanks(std::span<const std::string_view> texts) const {
    const Batch batch = RanksOf(*ascii, texts);
    DecodedTexts decoded(*this, texts);
    std::vector<SortEntry> entries;
    entries.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool complete = batch.complete[i];
        const std::string_view ranks = batch.Ranks(i);
        const uint8_t known =
            complete ? kPrefixWords : std::min<std::size_t>(ranks.size() / 8, kPrefixWords);
        SortEntry entry{{}, static_cast<uint32_t>(i), static_cast<uint8_t>(known)};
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
        return decoded.Compare(a, b);
    });
}

// Each string decoded once; the first bytes of its sort key settle most comparisons.
CollationOrder Collator::Impl::OrderByIcu(std::span<const std::string_view> texts) const {
    std::vector<Decoded> decoded(texts.size());
    std::vector<SortEntry> entries;
    entries.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Decode(texts[i], decoded[i]);
        entries.push_back({{KeyPrefix(decoded[i].text)}, static_cast<uint32_t>(i), 1});
    }
    return StableOrder(std::move(entries), [&](std::size_t a, std::size_t b) {
        const Decoded& da = decoded[a];
        const Decoded& db = decoded[b];
        return CompareDecoded(da.text, da.invalid, db.text, db.invalid);
    });
}

Collator::Collator(std::string_view posixLocale) : impl_(std::make_unique<Impl>()) {
    const LocaleParts parts = SplitPosixLocale(posixLocale);
    if (!parts.codeset.empty() && ucnv_compareNames(parts.codeset.c_str(), "UTF-8") != 0) {
        impl_->converter = OpenConverter(parts.codeset);
        if (!impl_->converter) {
            return;  // bytes of an unknown codeset cannot be decoded: byte fallback
        }
    }
    impl_->collator = OpenCollator(parts.icuId, UCOL_SECONDARY);
    if (impl_->collator && !impl_->converter) {
        impl_->ascii = AsciiRanks::For(impl_->collator.get(), parts.icuId);
    }
}

Collator::~Collator() = default;
Collator::Collator(Collator&& other) noexcept = default;
Collator& Collator::operator=(Collator&& other) noexcept = default;

const Collator& Collator::UserDefault() {
    static const Collator instance([] {
        for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr && *value != '\0') {
                return std::string(value);
            }
        }
        return std::string();
    }());
    return instance;
}

int Collator::Compare(std::string_view a, std::string_view b) const {
    if (!impl_->collator) {
        return FoldedCompare(a, b);
    }
    const auto& ascii = impl_->ascii;
    if (ascii && ascii->Known(a) && ascii->Known(b)) {
        return ascii->CompareKnown(a, b);
    }
    return impl_->CompareIcu(a, b);
}

std::string Collator::SortKey(std::string_view s) const {
    if (!impl_->collator) {
        return FoldedKey(s);
    }
    thread_local Decoded d;
    thread_local std::vector<uint8_t> buffer(256);
    impl_->Decode(s, d);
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
    if (texts.size() > std::numeric_limits<uint32_t>::max()) {
        throw Exception("Too many texts to sort");
    }
    if (!impl_->collator) {
        std::vector<SortEntry> entries;
        entries.reserve(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string folded = FoldedKey(texts[i].substr(0, 16));
            entries.push_back(
                {{PrefixOf(folded), PrefixOf(folded, 1)}, static_cast<uint32_t>(i), 2});
        }
        return StableOrder(std::move(entries), [&](std::size_t a, std::size_t b) {
            return FoldedCompare(texts[a], texts[b]);
        });
    }
    return impl_->ascii ? impl_->OrderByRanks(texts) : impl_->OrderByIcu(texts);
}

int Collator::CompareKeys(std::string_view ka, std::string_view kb) noexcept {
    return CompareBytes(ka, kb);
}

bool Collator::UsesIcu() const noexcept {
    return impl_->collator != nullptr;
}

std::vector<std::size_t> Collator::FirstEqual(std::span<const std::string_view> texts) const {
    const auto& ascii = impl_->ascii;
    const auto known = [&](std::string_view s) { return ascii->Known(s); };
    const bool fits = texts.size() < std::numeric_limits<uint32_t>::max();
    if (impl_->collator && ascii && fits && std::all_of(texts.begin(), texts.end(), known)) {
        return FirstEqualByRanks(*ascii, texts);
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

}  // namespace vcl
