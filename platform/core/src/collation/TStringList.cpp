#include "vcl/TStringList.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Prefetch.h"
#include "vcl/Exception.h"

namespace vcl {
namespace {

// Where a line's first "=" is, or none. A byte search is exact: in UTF-8 and the East-Asian
// double-byte codesets an "=" byte is never part of a multi-byte character.
uint32_t NameSizeOf(std::string_view line, uint32_t none) {
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? none : static_cast<uint32_t>(equals);
}

// The lines' bytes in one buffer of their own, and views of them there.
std::pair<std::shared_ptr<const std::string>, std::vector<std::string_view>> CopyOf(
    std::span<const std::string_view> lines) {
    std::size_t bytes = 0;
    for (std::string_view line : lines) {
        bytes += line.size();
    }
    auto copy = std::make_shared<std::string>();
    copy->reserve(bytes);
    for (std::string_view line : lines) {
        copy->append(line);
    }
    std::vector<std::string_view> views;
    views.reserve(lines.size());
    std::size_t at = 0;
    for (std::string_view line : lines) {
        views.push_back(std::string_view(*copy).substr(at, line.size()));
        at += line.size();
    }
    return {std::move(copy), std::move(views)};
}

// How far ahead, in rows, a walk in list order fetches the lines its values come from.
constexpr std::size_t kLineAhead = 16;

}  // namespace

TStringList::TStringList(const Collator& collator) : collator_(&collator) {}

std::string_view TStringList::Strings(int i) const {
    if (i < 0 || i >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(i) + ")");
    }
    return lines_[static_cast<std::size_t>(i)].View();
}

std::vector<TStringList::Line> TStringList::LinesOf(std::span<const std::string_view> views,
                                                    std::span<const uint32_t> nameSizes) {
    std::vector<Line> lines;
    lines.reserve(views.size());
    for (std::size_t k = 0; k < views.size(); ++k) {
        if (views[k].size() >= kNoName) {
            throw Exception("Line too long");
        }
        const uint32_t nameSize = nameSizes.empty() ? NameSizeOf(views[k], kNoName) : nameSizes[k];
        lines.push_back({views[k].data(), static_cast<uint32_t>(views[k].size()), nameSize});
    }
    return lines;
}

void TStringList::AddStrings(std::span<const std::string_view> lines) {
    auto [copy, views] = CopyOf(lines);
    Add(std::move(views), std::move(copy), true);
}

void TStringList::AddStrings(std::vector<std::string_view> lines,
                             std::shared_ptr<const void> owner) {
    const bool held = std::find(owners_.begin(), owners_.end(), owner) != owners_.end();
    Add(std::move(lines), std::move(owner), !held);
}

void TStringList::Add(std::vector<std::string_view> lines, std::shared_ptr<const void> owner,
                      bool ownerIsNew) {
    if (lines.empty()) {
        return;
    }
    const bool newOwner = owner && ownerIsNew;
    if (newOwner) {
        owners_.push_back(std::move(owner));
    }
    try {
        AddShared(std::move(lines));
    } catch (...) {
        if (newOwner) {
            owners_.pop_back();
        }
        throw;
    }
    firstWithName_.clear();
}

void TStringList::AddShared(std::vector<std::string_view> lines) {
    if (sorted_) {
        AddSorted(std::move(lines));
        return;
    }
    std::vector<Line> added = LinesOf(lines, {});
    if (lines_.empty()) {
        lines_.swap(added);  // a reload fills an empty list
    } else {
        lines_.insert(lines_.end(), added.begin(), added.end());
    }
}

// Sorted with equal lines latest first, the lines stand as sequential insertion leaves them
// among themselves. Each then goes before the first present line not less than it. Everything
// that compares happens before a present line moves. The names are found in the given order,
// where the lines lie one after another, and travel with them through the sort.
void TStringList::AddSorted(std::vector<std::string_view> lines) {
    std::vector<uint32_t> nameSizes(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        nameSizes[k] = NameSizeOf(lines[k], kNoName);
    }
    collator_->SortLatestFirst(lines, nameSizes);
    std::vector<Line> sorted = LinesOf(lines, nameSizes);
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
    owners_.clear();
    std::vector<uint32_t>().swap(firstWithName_);
}

std::string_view TStringList::Names(int i) const {
    static_cast<void>(Strings(i));  // throws for an index out of bounds
    const Line& line = lines_[static_cast<std::size_t>(i)];
    return line.nameSize == kNoName ? std::string_view()
                                    : std::string_view(line.data, line.nameSize);
}

// Everything after the first "=" of a line that has one. Equal names can differ in byte
// length (a precomposed letter and its decomposed form, a ligature, the Kelvin sign), so the
// value is cut after the line's own separator, never at the length of the name asked for.
std::string_view TStringList::Values(std::string_view name) const {
    for (const Line& line : lines_) {
        if (line.nameSize != kNoName &&
            collator_->Compare(std::string_view(line.data, line.nameSize), name) == 0) {
            return line.View().substr(line.nameSize + 1);
        }
    }
    return {};
}

std::string_view TStringList::ValueForNameOf(int i) const {
    static_cast<void>(Strings(i));  // throws for an index out of bounds
    if (firstWithName_.size() != lines_.size()) {
        BuildNameIndex();
    }
    FetchAhead(static_cast<std::size_t>(i));
    const uint32_t first = firstWithName_[static_cast<std::size_t>(i)];
    if (first == kNoLine) {
        return {};
    }
    const Line& line = lines_[first];
    return line.View().substr(line.nameSize + 1);  // a line with a name has an "=" after it
}

// A grid fill walks the rows in order, and a row's value is often in a line far away: the lines
// that the rows a little further on will need are fetched meanwhile.
void TStringList::FetchAhead(std::size_t i) const {
    if (const std::size_t next = i + kLineAhead; next < lines_.size()) {
        if (const uint32_t first = firstWithName_[next]; first != kNoLine) {
            PrefetchForRead(&lines_[first]);
        }
    }
}

std::shared_ptr<const void> TStringList::Storage() const {
    if (owners_.size() <= 1) {
        return owners_.empty() ? nullptr : owners_.front();
    }
    return std::make_shared<const std::vector<std::shared_ptr<const void>>>(owners_);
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
