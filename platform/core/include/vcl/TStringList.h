#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Collation.h"

namespace vcl {

// What a sorted list does with a line equal (Compare == 0) to one it holds.
enum class TDuplicates { dupIgnore, dupAccept, dupError };

// The class library's string list: 8-bit lines kept byte for byte, in insertion order or sorted
// by a Collator. Indexes count from 0, lengths count bytes. Not safe for concurrent use, const
// calls included (they fill caches). The collator must outlive the list.
//
// Memory: when memory runs out, std::bad_alloc passes on unchanged and the list is as it was
// before the failed call: the lines added before stay, and a failed AddStrings adds none of its
// lines.
class TStringList {
public:
    // An empty, unsorted list with Duplicates() == dupIgnore.
    explicit TStringList(const Collator& collator = Collator::UserDefault());
    ~TStringList();
    TStringList(const TStringList& other);
    TStringList(TStringList&& other) noexcept;
    TStringList& operator=(const TStringList& other);
    TStringList& operator=(TStringList&& other) noexcept;

    int Count() const { return static_cast<int>(lines_.size()); }

    // Line i. Throws vcl::Exception("List index out of bounds (i)") unless 0 <= i < Count().
    const std::string& Strings(int i) const;
    const std::string& operator[](int i) const { return Strings(i); }

    // Off when created. Turning it on sorts the present lines as if each were added in its
    // present order (equal lines end up in reverse order); no line is dropped or rejected,
    // whatever Duplicates() says. Turning it off keeps the order.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);

    // Applies only while sorted; unsorted lists append every line.
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }

    // Unsorted: appends line and returns its index. Sorted: inserts line before the first line
    // not less than it (so before any equal lines) and returns that index; if an equal line is
    // there, dupIgnore adds nothing and returns that line's index, dupError throws
    // vcl::Exception("String list does not allow duplicates").
    int Add(std::string line);

    // Exactly what calling Add on each line in order would do, in O(n log n). Under dupError the
    // lines before the first duplicate are added, then vcl::Exception is thrown.
    void AddStrings(std::span<const std::string_view> lines);

    void Clear();

    // The bytes of line i before its first "="; empty when it begins with "=" or has none.
    // Index failure as Strings.
    std::string_view Names(int i) const;

    // The first index, in list order, of a line with an "=" whose name compares equal to name;
    // -1 when none. An empty name finds lines beginning with "=" (or whose name holds only
    // characters the collator ignores). Amortised O(1): an index is built on first use after a
    // change, and a name given byte for byte as a line has it needs no collation at all.
    int IndexOfName(std::string_view name) const;

    // The line IndexOfName(name) finds, less its first name.size() + 1 bytes: the cut follows the
    // name asked for, not the found line's own name. Empty when nothing is found or nothing is
    // left.
    std::string Values(std::string_view name) const;

private:
    void CheckIndex(int i) const;
    int FindInsertion(std::string_view line) const;
    bool EqualAt(std::size_t at, std::string_view line) const;
    void AddSorted(std::span<const std::string_view> lines);
    void Changed() noexcept;

    class NameIndex;

    const Collator* collator_;
    std::vector<std::string> lines_;
    bool sorted_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
    mutable std::unique_ptr<NameIndex> nameIndex_;  // built on demand, dropped on every change
    // The line and the view that Names gave last, dropped on every change.
    struct NamedLine {
        std::size_t line;
        std::string_view name;
    };
    mutable std::optional<NamedLine> lastNamed_;
};

}  // namespace vcl
