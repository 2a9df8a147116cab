#include "vcl/TStringList.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "vcl/Exception.h"

namespace vcl {
namespace {

// The bytes of line before its first "=", or nothing when it has none. A byte search is exact:
// in UTF-8 and the East-Asian double-byte codesets an "=" byte is never part of a multi-byte
// character.
std::optional<std::string_view> NameOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(0, equals);
}

// Everything after the first "=" of a line that has one. Equal names can differ in byte
// length (a precomposed letter and its decomposed form, a ligature, the Kelvin sign), so the
// value is cut after the line's own separator, never at the length of the name asked for.
std::string ValueAfter(std::string_view line) {
    return std::string(line.substr(line.find('=') + 1));
}

constexpr int kNoSeparator = -2;  // in the name index: the line has no "="

// Puts added[k] after the first presentBefore[k] present lines, in order. Only the allocation
// can fail, and it comes before anything moves.
void MergeInto(std::vector<std::string>& present, std::vector<std::string>& added,
               const std::vector<std::size_t>& presentBefore) {
    if (present.empty()) {
        present.swap(added);  // a reload fills an empty list: nothing to merge
        return;
    }
    std::vector<std::string> merged;
    merged.reserve(present.size() + added.size());
    std::size_t next = 0;
    for (std::size_t k = 0; k < added.size(); ++k) {
        for (; next < presentBefore[k]; ++next) {
            merged.push_back(std::move(present[next]));
        }
        merged.push_back(std::move(added[k]));
    }
    std::move(present.begin() + static_cast<std::ptrdiff_t>(next), present.end(),
              std::back_inserter(merged));
    present.swap(merged);
}

}  // namespace

TStringList::TStringList(const Collator& collator) : collator_(&collator) {}

const std::string& TStringList::Strings(int i) const {
    if (i < 0 || i >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(i) + ")");
    }
    return lines_[static_cast<std::size_t>(i)];
}

void TStringList::AddStrings(std::span<const std::string_view> lines) {
    if (sorted_) {
        AddSorted(lines);
    } else {
        std::vector<std::string> added(lines.begin(), lines.end());
        lines_.reserve(lines_.size() + added.size());
        std::move(added.begin(), added.end(), std::back_inserter(lines_));
    }
    firstWithName_.clear();
}

// A stable sort of the lines reversed gives the order sequential insertion leaves them in. Each
// then goes before the first present line not less than it. Everything that compares happens
// before a present line moves.
void TStringList::AddSorted(std::span<const std::string_view> lines) {
    const std::vector<std::string_view> reversed(lines.rbegin(), lines.rend());
    const CollationOrder order = collator_->Order(reversed);
    std::vector<std::string> added;
    std::vector<std::size_t> presentBefore;  // how many present lines go before each added one
    added.reserve(lines.size());
    presentBefore.reserve(lines.size());
    std::size_t before = 0;
    for (const std::size_t k : order.indexes) {
        while (before < lines_.size() && collator_->Compare(lines_[before], reversed[k]) < 0) {
            ++before;
        }
        added.emplace_back(reversed[k]);
        presentBefore.push_back(before);
    }
    MergeInto(lines_, added, presentBefore);
}

void TStringList::Clear() {
    lines_.clear();
    firstWithName_.clear();
}

std::string_view TStringList::Names(int i) const {
    return NameOf(Strings(i)).value_or(std::string_view());
}

std::string TStringList::Values(std::string_view name) const {
    for (const std::string& line : lines_) {
        const auto own = NameOf(line);
        if (own && collator_->Compare(*own, name) == 0) {
            return ValueAfter(line);
        }
    }
    return {};
}

std::string TStringList::ValueForNameOf(int i) const {
    static_cast<void>(Strings(i));  // throws for an index out of bounds
    if (firstWithName_.size() != lines_.size()) {
        BuildNameIndex();
    }
    const int first = firstWithName_[static_cast<std::size_t>(i)];
    return first < 0 ? std::string() : ValueAfter(lines_[static_cast<std::size_t>(first)]);
}

// The names are grouped once, in list order; a line without "=" asks for the empty name.
void TStringList::BuildNameIndex() const {
    std::vector<std::string_view> names;
    std::vector<int> lineOfName;
    names.reserve(lines_.size());
    lineOfName.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = NameOf(lines_[i])) {
            names.push_back(*name);
            lineOfName.push_back(static_cast<int>(i));
        }
    }
    const std::vector<std::size_t> firstEqual = collator_->FirstEqual(names);
    std::vector<int> first(lines_.size(), kNoSeparator);
    for (std::size_t n = 0; n < names.size(); ++n) {
        first[static_cast<std::size_t>(lineOfName[n])] = lineOfName[firstEqual[n]];
    }
    if (names.size() < lines_.size()) {
        const int emptyName = FirstEqualToEmptyName(names, firstEqual, lineOfName);
        std::replace(first.begin(), first.end(), kNoSeparator, emptyName);
    }
    firstWithName_.swap(first);
}

// The first name of each group, in list order, until one equals the empty name.
int TStringList::FirstEqualToEmptyName(std::span<const std::string_view> names,
                                       std::span<const std::size_t> firstEqual,
                                       std::span<const int> lineOfName) const {
    for (std::size_t n = 0; n < names.size(); ++n) {
        if (firstEqual[n] == n && collator_->Compare(names[n], std::string_view()) == 0) {
            return lineOfName[n];
        }
    }
    return -1;
}

}  // namespace vcl
