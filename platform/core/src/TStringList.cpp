#include "vcl/TStringList.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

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

constexpr const char* kDuplicateMessage = "String list does not allow duplicates";
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A run of equal new lines: positions [begin, end) of a CollationOrder, and where the run goes
// among the lines already in the list.
struct Run {
    std::size_t begin;
    std::size_t end;
    std::size_t at;
    bool present;  // an equal line is already there
};

// New lines in the order sequential Add leaves them: ascending, equal ones later-first. Ordering
// the lines reversed gets that from a stable sort; Line() maps back to the caller's indexes.
class InsertionOrder {
public:
    InsertionOrder(const Collator& collator, std::span<const std::string_view> lines)
        : lines_(lines),
          order_(collator.Order(std::vector<std::string_view>(lines.rbegin(), lines.rend()))) {}

    std::size_t Size() const { return lines_.size(); }
    // The caller's index of the line at position k.
    std::size_t Line(std::size_t k) const { return lines_.size() - 1 - order_.indexes[k]; }
    std::string_view Text(std::size_t k) const { return lines_[Line(k)]; }
    bool EqualToPrevious(std::size_t k) const { return order_.equalToPrevious[k]; }

private:
    std::span<const std::string_view> lines_;
    CollationOrder order_;
};

// Runs of equal new lines, each with where it goes among the present (sorted) lines.
std::vector<Run> FindRuns(const InsertionOrder& order, const std::vector<std::string>& present,
                          const Collator& collator) {
    std::vector<Run> runs;
    std::size_t at = 0;
    for (std::size_t k = 0; k < order.Size();) {
        std::size_t end = k + 1;
        while (end < order.Size() && order.EqualToPrevious(end)) {
            ++end;
        }
        while (at < present.size() && collator.Compare(present[at], order.Text(k)) < 0) {
            ++at;
        }
        const bool equal = at < present.size() && collator.Compare(present[at], order.Text(k)) == 0;
        runs.push_back({k, end, at, equal});
        k = end;
    }
    return runs;
}

// The index of the first new line that would meet an equal line, kNone if none would. A run is
// later-first, so its last line is its earliest and the one before that its first duplicate.
std::size_t FirstDuplicate(const InsertionOrder& order, const std::vector<Run>& runs) {
    std::size_t first = kNone;
    for (const Run& run : runs) {
        if (run.present) {
            first = std::min(first, order.Line(run.end - 1));
        }
        if (run.end - run.begin > 1) {
            first = std::min(first, order.Line(run.end - 2));
        }
    }
    return first;
}

// The new lines that go in, in final order, each with its place among the present lines.
struct Added {
    std::vector<std::string> lines;
    std::vector<std::size_t> at;
};

// Under dupAccept every line goes in; otherwise a run's earliest line, if no equal line is
// present and it comes before stopBefore.
Added SelectAdded(const InsertionOrder& order, const std::vector<Run>& runs, TDuplicates duplicates,
                  std::size_t stopBefore) {
    Added added;
    for (const Run& run : runs) {
        for (std::size_t k = run.begin; k < run.end; ++k) {
            const bool kept = duplicates == TDuplicates::dupAccept ||
                              (k == run.end - 1 && !run.present && order.Line(k) < stopBefore);
            if (kept) {
                added.lines.emplace_back(order.Text(k));
                added.at.push_back(run.at);
            }
        }
    }
    return added;
}

// Each added line goes before the present line at its place. Allocates before moving anything.
void MergeInto(std::vector<std::string>& present, Added& added) {
    if (present.empty()) {
        present.swap(added.lines);  // a reload fills an empty list: nothing to merge
        return;
    }
    std::vector<std::string> merged;
    merged.reserve(present.size() + added.lines.size());
    std::size_t next = 0;
    for (std::size_t j = 0; j < added.lines.size(); ++j) {
        for (; next < added.at[j]; ++next) {
            merged.push_back(std::move(present[next]));
        }
        merged.push_back(std::move(added.lines[j]));
    }
    for (; next < present.size(); ++next) {
        merged.push_back(std::move(present[next]));
    }
    present.swap(merged);
}

// Open addressing from a name's bytes to the first index of a line with an equal name. Slots
// hold a hash and the line whose name they stand for, so a probe seldom reads a line.
class NameTable {
public:
    NameTable(const std::vector<std::string>& lines, std::size_t names) : lines_(lines) {
        std::size_t size = 16;
        while (size < names * 2) {
            size *= 2;
        }
        slots_.assign(size, Slot{0, kEmpty, 0, 0});
    }

    // Adds name (a prefix of lines[line]) unless an equal name of bytes is there.
    void Insert(std::string_view name, std::uint32_t line, int first) {
        const std::uint64_t hash = std::hash<std::string_view>()(name);
        Slot& slot = slots_[Probe(name, hash)];
        if (slot.line == kEmpty) {
            slot = {hash, line, static_cast<std::uint32_t>(name.size()), first};
        }
    }

    // The first index stored for name's bytes, or -1.
    int Find(std::string_view name) const {
        const Slot& slot = slots_[Probe(name, std::hash<std::string_view>()(name))];
        return slot.line == kEmpty ? -1 : slot.first;
    }

private:
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();
    struct Slot {
        std::uint64_t hash;
        std::uint32_t line;
        std::uint32_t length;
        int first;
    };

    // The slot holding name's bytes, or the empty one where they would go.
    std::size_t Probe(std::string_view name, std::uint64_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.line == kEmpty ||
                (slot.hash == hash && slot.length == name.size() &&
                 std::string_view(lines_[slot.line]).substr(0, slot.length) == name)) {
                return i;
            }
        }
    }

    const std::vector<std::string>& lines_;
    std::vector<Slot> slots_;
};

}  // namespace

// For every line, the first index of a line whose name equals its name, found once by grouping
// the names. A name asked for as Names(i) gave it (as a grid does) is answered from line i's
// entry; any other is found by its bytes, through a table built on first need, or by its sort
// key, computed for each group only the first time such a name is asked for. All refer to the
// list's lines, which do not change while the index lives.
class TStringList::NameIndex {
public:
    NameIndex(const Collator& collator, const std::vector<std::string>& lines);
    // IndexOfName of line i's own name.
    int FindForLine(std::size_t i);
    int Find(std::string_view name);

private:
    int FindEmptyName();

    struct Run {
        std::string_view name;  // any name of the run
        int first;              // the first index with a name of the run
    };
    static constexpr int kNoName = -2;  // the line has no "="; its name is the empty one

    const Collator& collator_;
    const std::vector<std::string>& lines_;
    std::vector<int> firstOfLine_;
    std::optional<NameTable> byBytes_;
    std::vector<Run> runs_;
    std::unordered_map<std::string, int> byKey_;
    bool keyed_ = false;
    std::optional<int> emptyNameFirst_;
};

TStringList::NameIndex::NameIndex(const Collator& collator, const std::vector<std::string>& lines)
    : collator_(collator), lines_(lines), firstOfLine_(lines.size(), kNoName) {
    std::vector<std::string_view> names;
    std::vector<std::uint32_t> named;  // the line of each name
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = NameOf(lines[i])) {
            names.push_back(*name);
            named.push_back(static_cast<std::uint32_t>(i));
        }
    }
    const std::vector<std::size_t> firstEqual = collator.FirstEqual(names);
    for (std::size_t n = 0; n < names.size(); ++n) {
        const std::size_t first = firstEqual[n];
        if (first == n) {
            runs_.push_back({names[n], static_cast<int>(named[n])});
        }
        firstOfLine_[named[n]] = static_cast<int>(named[first]);
    }
}

int TStringList::NameIndex::FindForLine(std::size_t i) {
    if (firstOfLine_[i] == kNoName) {
        firstOfLine_[i] = FindEmptyName();
    }
    return firstOfLine_[i];
}

// The runs stand in list order of their first lines, so the first run whose name equals the
// empty one holds the answer.
int TStringList::NameIndex::FindEmptyName() {
    if (!emptyNameFirst_) {
        const auto run = std::find_if(runs_.begin(), runs_.end(), [&](const Run& r) {
            return collator_.Compare(r.name, std::string_view()) == 0;
        });
        emptyNameFirst_ = run == runs_.end() ? -1 : run->first;
    }
    return *emptyNameFirst_;
}

int TStringList::NameIndex::Find(std::string_view name) {
    if (!byBytes_) {
        // Filled in list order, so lookups in list order walk the table much as it was written.
        byBytes_.emplace(lines_, lines_.size());
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (const auto name = NameOf(lines_[i])) {
                byBytes_->Insert(*name, static_cast<std::uint32_t>(i), firstOfLine_[i]);
            }
        }
    }
    if (const int first = byBytes_->Find(name); first >= 0) {
        return first;
    }
    if (!keyed_) {
        byKey_.reserve(runs_.size());
        for (const Run& run : runs_) {
            byKey_.emplace(collator_.SortKey(run.name), run.first);
        }
        keyed_ = true;
    }
    const auto found = byKey_.find(collator_.SortKey(name));
    return found == byKey_.end() ? -1 : found->second;
}

TStringList::TStringList(const Collator& collator) : collator_(&collator) {}
TStringList::~TStringList() = default;

void TStringList::Changed() noexcept {
    nameIndex_.reset();
    lastNamed_.reset();
}

// The name index holds views into the lines, so a copy or move builds its own when asked.
TStringList::TStringList(const TStringList& other)
    : collator_(other.collator_),
      lines_(other.lines_),
      sorted_(other.sorted_),
      duplicates_(other.duplicates_) {}

TStringList::TStringList(TStringList&& other) noexcept
    : collator_(other.collator_),
      lines_(std::move(other.lines_)),
      sorted_(other.sorted_),
      duplicates_(other.duplicates_) {
    other.Changed();
}

TStringList& TStringList::operator=(const TStringList& other) {
    if (this != &other) {
        lines_ = other.lines_;
        collator_ = other.collator_;
        sorted_ = other.sorted_;
        duplicates_ = other.duplicates_;
        Changed();
    }
    return *this;
}

TStringList& TStringList::operator=(TStringList&& other) noexcept {
    if (this != &other) {
        lines_ = std::move(other.lines_);
        collator_ = other.collator_;
        sorted_ = other.sorted_;
        duplicates_ = other.duplicates_;
        Changed();
        other.Changed();
    }
    return *this;
}

void TStringList::CheckIndex(int i) const {
    if (i < 0 || i >= Count()) {
        throw Exception("List index out of bounds (" + std::to_string(i) + ")");
    }
}

const std::string& TStringList::Strings(int i) const {
    CheckIndex(i);
    return lines_[static_cast<std::size_t>(i)];
}

void TStringList::SetSorted(bool on) {
    if (on && !sorted_) {
        // Everything that allocates happens before the lines move, so bad_alloc changes nothing.
        const std::vector<std::string_view> views(lines_.begin(), lines_.end());
        const InsertionOrder order(*collator_, views);
        std::vector<std::string> sorted;
        sorted.reserve(lines_.size());
        for (std::size_t k = 0; k < order.Size(); ++k) {
            sorted.push_back(std::move(lines_[order.Line(k)]));
        }
        lines_.swap(sorted);
    }
    sorted_ = on;
    Changed();
}

// The class library's binary search: on an equal line it goes on to the left, so the result is
// the first line not less than line.
int TStringList::FindInsertion(std::string_view line) const {
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (collator_->Compare(lines_[static_cast<std::size_t>(middle)], line) < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

bool TStringList::EqualAt(std::size_t at, std::string_view line) const {
    return at < lines_.size() && collator_->Compare(lines_[at], line) == 0;
}

int TStringList::Add(std::string line) {
    if (!sorted_) {
        lines_.push_back(std::move(line));
        Changed();
        return Count() - 1;
    }
    const int at = FindInsertion(line);
    if (duplicates_ != TDuplicates::dupAccept && EqualAt(static_cast<std::size_t>(at), line)) {
        if (duplicates_ == TDuplicates::dupError) {
            throw Exception(kDuplicateMessage);
        }
        return at;
    }
    lines_.insert(lines_.begin() + at, std::move(line));
    Changed();
    return at;
}

void TStringList::AddStrings(std::span<const std::string_view> lines) {
    if (sorted_) {
        AddSorted(lines);
        return;
    }
    std::vector<std::string> added(lines.begin(), lines.end());
    lines_.reserve(lines_.size() + added.size());
    std::move(added.begin(), added.end(), std::back_inserter(lines_));
    Changed();
}

// Sequential Add, batched: sort the new lines once, place each run of equal ones with one
// merge-like walk, then merge. Lines only move once all allocation is done.
void TStringList::AddSorted(std::span<const std::string_view> lines) {
    const InsertionOrder order(*collator_, lines);
    const std::vector<Run> runs = FindRuns(order, lines_, *collator_);
    const std::size_t firstDuplicate =
        duplicates_ == TDuplicates::dupAccept ? kNone : FirstDuplicate(order, runs);
    // dupError stops at the first duplicate; only the lines before it go in.
    Added added = SelectAdded(order, runs, duplicates_,
                              duplicates_ == TDuplicates::dupError ? firstDuplicate : kNone);
    MergeInto(lines_, added);
    Changed();
    if (duplicates_ == TDuplicates::dupError && firstDuplicate != kNone) {
        throw Exception(kDuplicateMessage);
    }
}

void TStringList::Clear() {
    lines_.clear();
    Changed();
}

std::string_view TStringList::Names(int i) const {
    const std::string_view line = Strings(i);
    // Empty, but still pointing into the line, so IndexOfName can tell it for line i's name.
    const std::string_view name = NameOf(line).value_or(line.substr(0, 0));
    lastNamed_ = {static_cast<std::size_t>(i), name};
    return name;
}

int TStringList::IndexOfName(std::string_view name) const {
    if (!nameIndex_) {
        nameIndex_ = std::make_unique<NameIndex>(*collator_, lines_);
    }
    // The very view Names gave for a line: its answer is known without looking the bytes up.
    if (lastNamed_ && name.data() == lastNamed_->name.data() &&
        name.size() == lastNamed_->name.size()) {
        return nameIndex_->FindForLine(lastNamed_->line);
    }
    return nameIndex_->Find(name);
}

std::string TStringList::Values(std::string_view name) const {
    const int j = IndexOfName(name);
    if (j < 0) {
        return {};
    }
    const std::string& line = lines_[static_cast<std::size_t>(j)];
    const std::size_t cut = name.size() + 1;
    return line.size() > cut ? line.substr(cut) : std::string();
}

}  // namespace vcl
