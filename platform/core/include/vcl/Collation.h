#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TextDecoder;

// A batch of count items of itemSize bytes each, one after another from first, whose texts are
// read where the items are: text(item) gives an item's text, all of it or a part, or nothing for
// an item without text. Asked more than once for an item, so it should be cheap.
struct ItemTexts {
    const void* first = nullptr;
    std::size_t itemSize = 0;
    std::size_t count = 0;
    std::optional<std::string_view> (*text)(const void* item) = nullptr;

    const void* Item(std::size_t i) const { return static_cast<const char*>(first) + i * itemSize; }
    std::optional<std::string_view> operator()(std::size_t i) const { return text(Item(i)); }
};

// How the environment list compares its lines: ignores letter case only, not accents, and
// follows the language rules of the user's locale.
// Collates with ICU at secondary strength the text a TextDecoder gives; when ICU cannot collate
// for the locale (no collator, or a codeset ICU does not know) it compares bytes with ASCII
// letters folded to lower case. Bytes that are not valid text in the codeset collate as U+FFFD,
// and ties are broken by the sequence of those invalid byte values, so distinct bytes never
// compare equal by accident. Comparisons are safe to run from several threads at once.
class Collator {
public:
    // A collator for a POSIX locale name such as "de_DE.UTF-8" or "sv_SE.UTF-8@euro": the codeset
    // (after ".") says how bytes decode, as TextDecoder(codeset) decodes them, UTF-8 when there is
    // none; the modifier (after "@") is ignored; "C", "POSIX" and "" collate by ICU's root rules.
    // Never throws for a bad name: it falls back as described above.
    explicit Collator(std::string_view posixLocale);
    ~Collator();
    // A moved-from Collator may only be destroyed or assigned to.
    Collator(Collator&& other) noexcept;
    Collator& operator=(Collator&& other) noexcept;
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    // The collator of the user's locale: decodes as TextDecoder::UserDefault() does and follows
    // the language of the first non-empty of LC_ALL, LC_COLLATE and LANG, read once at the first
    // call (none set means "C"). Lives until the program ends.
    static const Collator& UserDefault();

    // -1, 0 or +1 as a sorts before, equal to or after b; a strict weak ordering. Every byte of
    // both views counts (lengths are authoritative). May throw vcl::Exception for a string of
    // 2 GiB or more, and std::bad_alloc when memory runs out.
    int Compare(std::string_view a, std::string_view b) const;

    // Compare for texts already decoded, such as what a user types: -1, 0 or +1. The fallback
    // without ICU folds ASCII letters and compares code units.
    int CompareText(std::u16string_view a, std::u16string_view b) const;

    // The indexes of texts ascending by Compare, each run of equal texts latest first: the order
    // that inserting each text in turn before the first one not less than it leaves. O(n log n),
    // far faster than sorting with Compare. Throws vcl::Exception for 2^32 - 1 texts or more;
    // other failures as Compare.
    std::vector<uint32_t> OrderLatestFirst(std::span<const std::string_view> texts) const;

    // For each item with a text, the index of the first item whose text compares equal to it
    // (its own index when none before it does); items.count for the items without text. Linear
    // time for large batches of text the collator ranks character by character, as ASCII names
    // are in most locales; O(n log n) otherwise. Failures as OrderLatestFirst.
    std::vector<uint32_t> FirstEqualOf(const ItemTexts& items) const;

    // False when this collator uses the ASCII byte fallback instead of ICU.
    bool UsesIcu() const noexcept;

private:
    // ICU's rules for language (language[_territory], "" for root) over text decoder gives.
    Collator(std::string_view language, const TextDecoder& decoder);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vcl
