#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "vcl/Collation.h"

namespace vcl {

// The environment list: 8-bit lines kept byte for byte, in the order added or sorted by a
// Collator. Duplicates are always accepted: a line equal to one already there is added all the
// same. Indexes count from 0, lengths count bytes. Not safe for concurrent use, const calls
// included (ValueForNameOf fills a cache). The collator must outlive the list.
//
// Each line's bytes are held once: the list refers to them, and what it gives out (lines, names,
// values) are views of them. A view stays valid while the list holds its line (until Clear, or
// the list's end) and, beyond that, while a Storage() taken since the line was added lives.
// Copies of a list share its bytes.
//
// Memory: when memory runs out, std::bad_alloc passes on unchanged and the list is as it was
// before the failed call; a failed AddStrings adds none of its lines. A line of 4 GiB or more
// fails likewise, with vcl::Exception("Line too long").
class TStringList {
public:
    // An empty, unsorted list.
    explicit TStringList(const Collator& collator = Collator::UserDefault());

    int Count() const { return static_cast<int>(lines_.size()); }

    // Line i. Throws vcl::Exception("List index out of bounds (i)") unless 0 <= i < Count().
    std::string_view Strings(int i) const;

    // Off when created. Says only how later additions are placed: setting it never moves the
    // lines already there, so a list is set sorted while empty (as a reload does).
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on) { sorted_ = on; }

    // Unsorted: appends the lines in order. Sorted: exactly what inserting each line in turn
    // before the first line not less than it would do, in O(n log n): the lines end up ascending,
    // equal lines latest first, each new line before the equal lines already there. (Lines there
    // before sorting was set are taken as they stand.) Throws vcl::Exception as Collator::Compare
    // does, leaving the list as it was. The list keeps a copy of the lines' bytes.
    void AddStrings(std::span<const std::string_view> lines);

    // The same for lines whose bytes owner keeps alive (a null owner: bytes that live as long as
    // the program), which must not change: the list refers to them instead of copying them, and
    // holds owner while it holds any of them.
    void AddStrings(std::vector<std::string_view> lines, std::shared_ptr<const void> owner);

    void Clear();

    // The bytes of line i before its first "="; empty when it begins with "=" or has none.
    // Index failure as Strings.
    std::string_view Names(int i) const;

    // The first line, in list order, with an "=" whose name compares equal to name, less its
    // own name and its "=" (equal names may differ in byte length). Empty when no line matches
    // or nothing is left; an empty name matches the lines that begin with "=" (and names of
    // characters the collator ignores). Linear: one comparison per line.
    std::string_view Values(std::string_view name) const;

    // Exactly Values(Names(i)), as a grid row shows it. Amortised O(1): the first call after a
    // change finds, for every line, the first line with an equal name. Index failure as Strings.
    std::string_view ValueForNameOf(int i) const;

    // Keeps the bytes of every line the list now holds alive, for views of them to outlive the
    // list or its next Clear. Null when they all live as long as the program.
    std::shared_ptr<const void> Storage() const;

private:
    void Add(std::vector<std::string_view> lines, std::shared_ptr<const void> owner,
             bool ownerIsNew);
    void AddShared(std::vector<std::string_view> lines);
    void AddSorted(std::vector<std::string_view> lines);
    void BuildNameIndex() const;
    void FetchAhead(std::size_t i) const;
    uint32_t FirstEqualToEmptyName(std::span<const uint32_t> first) const;

    // A line, and the length of its name found as it comes in (kNoName: it has no "="), so that
    // a walk in list order reads no line's bytes.
    struct Line {
        const char* data;
        uint32_t size;
        uint32_t nameSize;
        std::string_view View() const { return {data, size}; }
    };
    static constexpr uint32_t kNoName = UINT32_MAX;
    static std::vector<Line> LinesOf(std::span<const std::string_view> views,
                                     std::span<const uint32_t> nameSizes);

    const Collator* collator_;
    std::vector<Line> lines_;
    std::vector<std::shared_ptr<const void>> owners_;  // of the lines' bytes, each once
    bool sorted_ = false;
    // For each line, the first line whose name equals its name (kNoLine: none); empty until
    // built, cleared on every change.
    static constexpr uint32_t kNoLine = UINT32_MAX;
    mutable std::vector<uint32_t> firstWithName_;
};

}  // namespace vcl
