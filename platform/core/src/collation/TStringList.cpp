#include "vcl/TStringList.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Prefetch.h"
#include "vcl/Exception.h"

namespace vcl {
namespace {

// How far ahead, in the sorted order, the lines are fetched: they lie anywhere in memory.
constexpr std::size_t kLineAhead = 16;

}  // namespace

TStringList::TStringList(const Collator& collator) : collator_(&collator) {}

std::string_view TStringList::Strings(int i) const {
    if (i < 0 || i >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(i) + ")");
    }
    return lines_[static_cast<std::size_t>(i)].View();
}

// Where a line's first "=" is, or kNoName. A byte search is exact: in UTF-8 and the East-Asian
// double-byte codesets an "=" byte is never part of a multi-byte character.
uint32_t TStringList::CheckedNameSize(std::string_view line) {
    if (line.size() >= kNoName) {
        throw Exception("Line too long");
    }
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? kNoName : static_cast<uint32_t>(equals);
}

void TStringList::AddStrings(std::span<const std::string_view> lines) {
    if (lines.empty()) {
        return;
    }
    if (sorted_) {
        AddSorted(lines);
    } else {
        std::vector<Line> added;
        added.reserve(lines.size());
        for (const std::string_view line : lines) {
            added.push_back({line, CheckedNameSize(line)});
        }
        if (lines_.empty()) {
            lines_.swap(added);  // a reload fills an empty list
        } else {
            lines_.insert(lines_.end(), added.begin(), added.end());
        }
    }
    firstWithName_.clear();
}

// Sorted with equal lines latest first, the lines stand as sequential insertion leaves them
// among themselves. Each then goes before the first present line not less than it. Everything
// that compares happens before a present line moves. The names are found in the given order,
// where the lines lie one after another.
void TStringList::AddSorted(std::span<const std::string_view> lines) {
    std::vector<uint32_t> nameSizes(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        nameSizes[k] = CheckedNameSize(lines[k]);
    }
    const std::vector<uint32_t> order = collator_->OrderLatestFirst(lines);
    std::vector<Line> sorted;
    sorted.reserve(lines.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + kLineAhead < order.size()) {
            PrefetchForRead(&lines[order[k + kLineAhead]]);
            PrefetchForRead(&nameSizes[order[k + kLineAhead]]);
        }
        sorted.push_back({lines[order[k]], nameSizes[order[k]]});
    }
    if (lines_.empty()) {
        lines_.swap(sorted);
        return;
    }
    std::vector<Line> merged;
    merged.reserve(lines_.size() + sorted.size());
    std::size_t before = 0;
    for (const Line& line : sorted) {
        while (before < lines_.size() &&
               collator_->Compare(lines_[before].View(), line.View()) < 0) {
            merged.push_back(lines_[before++]);
        }
        merged.push_back(line);
    }
    merged.insert(merged.end(), lines_.begin() + static_cast<std::ptrdiff_t>(before), lines_.end());
    lines_.swap(merged);
}

// The memory goes with the lines: a reload does not hold the old list's beside the new one.
void TStringList::Clear() {
    std::vector<Line>().swap(lines_);
    std::vector<uint32_t>().swap(firstWithName_);
}

std::string_view TStringList::Names(int i) const {
    static_cast<void>(Strings(i));  // throws for an index out of bounds
    const Line& line = lines_[static_cast<std::size_t>(i)];
    return line.nameSize == kNoName ? std::string_view()
                                    : std::string_view(line.data, line.nameSize);
}

// The value is cut after the matching line's own separator, never at the length of the name
// asked for: equal names can differ in byte length (a precomposed letter and its decomposed
// form, a ligature, the Kelvin sign).
std::string_view TStringList::ValueForNameOf(int i) const {
    static_cast<void>(Strings(i));  // throws for an index out of bounds
    if (firstWithName_.size() != lines_.size()) {
        BuildNameIndex();
    }
    const uint32_t first = firstWithName_[static_cast<std::size_t>(i)];
    if (first == kNoLine) {
        return {};
    }
    const Line& line = lines_[first];
    return line.View().substr(line.nameSize + 1);  // a line with a name has an "=" after it
}

// The names are grouped once, in list order; a line without "=" asks for the empty name.
void TStringList::BuildNameIndex() const {
    const std::size_t count = lines_.size();
    const auto nameOf = [](const void* item) -> std::optional<std::string_view> {
        const Line& line = *static_cast<const Line*>(item);
        return line.nameSize == kNoName ? std::nullopt
                                        : std::optional(std::string_view(line.data, line.nameSize));
    };
    std::vector<uint32_t> first =
        collator_->FirstEqualOf({lines_.data(), sizeof(Line), count, nameOf});
    std::optional<uint32_t> emptyName;  // looked for at the first line without "="
    for (uint32_t& line : first) {
        if (line == count) {
            if (!emptyName) {
                emptyName = FirstEqualToEmptyName(first);
            }
            line = *emptyName;
        }
    }
    firstWithName_.swap(first);
}

// The first name of each group, in list order, until one equals the empty name; kNoLine for
// none. Lines without "=" are still marked count in first.
uint32_t TStringList::FirstEqualToEmptyName(std::span<const uint32_t> first) const {
    for (std::size_t n = 0; n < first.size(); ++n) {
        if (first[n] == n &&
            collator_->Compare(std::string_view(lines_[n].data, lines_[n].nameSize),
                               std::string_view()) == 0) {
            return static_cast<uint32_t>(n);
        }
    }
    return kNoLine;
}

}  // namespace vcl
