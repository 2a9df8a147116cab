#pragma once

#include <cstdint>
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
// The list refers to the lines' bytes where they are, so whoever adds lines keeps their bytes
// alive and unchanged while the list holds them (until Clear, or the list's end); what it gives
// out (lines, names, values) are views of them. Copies of a list refer to the same bytes.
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
    // does, leaving the list as it was.
    void AddStrings(std::span<const std::string_view> lines);

    void Clear();

    // The bytes of line i before its first "="; empty when it begins with "=" or has none.
    // Index failure as Strings.
    std::string_view Names(int i) const;

    // The value for the name of line i, as a grid row shows it: the first line, in list order,
    // with an "=" whose name compares equal to that name, less its own name and its "=" (equal
    // names may differ in byte length); empty when nothing is left. Lines without "=" ask for
    // the empty name, which the lines that begin with "=" have (and names of characters the
    // collator ignores). Amortised O(1): the first call after a change finds, for every line,
    // the first line with an equal name. Index failure as Strings.
    std::string_view ValueForNameOf(int i) const;

private:
    void AddSorted(std::span<const std::string_view> lines);
    void BuildNameIndex() const;
    uint32_t FirstEqualToEmptyName(std::span<const uint32_t> first) const;

    // A line, and the length of its name found as it comes in (kNoName: it has no "="), so that
    // a walk in list order reads no line's bytes.
    struct Line {
        Line(std::string_view line, uint32_t nameLength)
            : data(line.data()), size(static_cast<uint32_t>(line.size())), nameSize(nameLength) {}
        std::string_view View() const { return {data, size}; }

        const char* data;
        uint32_t size;
        uint32_t nameSize;
    };
    static constexpr uint32_t kNoName = UINT32_MAX;
    // Throws for a line of 4 GiB or more, whose length a Line cannot hold.
    static uint32_t CheckedNameSize(std::string_view line);

    const Collator* collator_;
    std::vector<Line> lines_;
    bool sorted_ = false;
    // For each line, the first line whose name equals its name (kNoLine: none); empty until
    // built, cleared on every change.
    static constexpr uint32_t kNoLine = UINT32_MAX;
    mutable std::vector<uint32_t> firstWithName_;
};

}  // namespace vcl
