#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Collation.h"

namespace vcl {

// The class library's string list as the environment list uses it: 8-bit lines kept byte for
// byte, in the order added or sorted by a Collator. Duplicates are always accepted: a line equal
// to one already there is added all the same. Indexes count from 0, lengths count bytes. Not safe
// for concurrent use, const calls included (ValueForNameOf fills a cache). The collator must
// outlive the list.
//
// Memory: when memory runs out, std::bad_alloc passes on unchanged and the list is as it was
// before the failed call; a failed AddStrings adds none of its lines.
class TStringList {
public:
    // An empty, unsorted list.
    explicit TStringList(const Collator& collator = Collator::UserDefault());

    int Count() const { return static_cast<int>(lines_.size()); }

    // Line i. Throws vcl::Exception("List index out of bounds (i)") unless 0 <= i < Count().
    const std::string& Strings(int i) const;
    const std::string& operator[](int i) const { return Strings(i); }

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

    // The first line, in list order, with an "=" whose name compares equal to name, less its
    // own name and its "=" (equal names may differ in byte length). Empty when no line matches
    // or nothing is left; an empty name matches the lines that begin with "=" (and names of
    // characters the collator ignores). Linear: one comparison per line.
    std::string Values(std::string_view name) const;

    // Exactly Values(Names(i)), as a grid row shows it. Amortised O(1): the first call after a
    // change finds, for every line, the first line with an equal name. Index failure as Strings.
    std::string ValueForNameOf(int i) const;

private:
    void AddSorted(std::span<const std::string_view> lines);
    void BuildNameIndex() const;
    int FirstEqualToEmptyName(std::span<const std::string_view> names,
                              std::span<const std::size_t> firstEqual,
                              std::span<const int> lineOfName) const;

    const Collator* collator_;
    std::vector<std::string> lines_;
    bool sorted_ = false;
    // For each line, the first line whose name equals its name (-1: none); empty until built,
    // cleared on every change.
    mutable std::vector<int> firstWithName_;
};

}  // namespace vcl
