#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "vcl/Collation.h"

namespace tarvik_test {

// The list's algorithms in their plainest form: one binary-search insertion per line and
// linear name scans, all through Collator::Compare. Slow, and the yardstick for TStringList.
class ReferenceStringList {
public:
    ReferenceStringList(const vcl::Collator& collator, bool sorted)
        : collator_(collator), sorted_(sorted) {}

    // Appends, or inserts before the first line not less than line (so before equal lines).
    void Add(const std::string& line) {
        if (!sorted_) {
            lines_.push_back(line);
            return;
        }
        int low = 0;
        int high = static_cast<int>(lines_.size()) - 1;
        while (low <= high) {
            const int middle = (low + high) / 2;
            if (collator_.Compare(lines_[static_cast<std::size_t>(middle)], line) < 0) {
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        lines_.insert(lines_.begin() + low, line);
    }

    const std::vector<std::string>& Lines() const { return lines_; }

    std::string_view Name(std::size_t i) const {
        const std::string_view line = lines_[i];
        const std::size_t equals = line.find('=');
        return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
    }

    std::string Values(std::string_view name) const {
        for (const std::string& line : lines_) {
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos &&
                collator_.Compare(std::string_view(line).substr(0, equals), name) == 0) {
                return Cut(line, name);
            }
        }
        return {};
    }

    // Each line's name and Values of it: quadratic.
    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            rows.emplace_back(std::string(Name(i)), Values(Name(i)));
        }
        return rows;
    }

    // The same rows for large lists. Compare is a strict weak ordering, so an ordered map under
    // it, filled in list order, keeps for each name the first line the linear scan would find.
    std::vector<Row> RowsByNameMap() const {
        const auto less = [this](std::string_view a, std::string_view b) {
            return collator_.Compare(a, b) < 0;
        };
        std::map<std::string_view, std::size_t, decltype(less)> firstOfName(less);
        for (std::size_t j = 0; j < lines_.size(); ++j) {
            if (lines_[j].find('=') != std::string::npos) {
                firstOfName.try_emplace(Name(j), j);
            }
        }
        std::vector<Row> rows;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const auto found = firstOfName.find(Name(i));
            rows.emplace_back(std::string(Name(i)), found == firstOfName.end()
                                                        ? std::string()
                                                        : Cut(lines_[found->second], Name(i)));
        }
        return rows;
    }

private:
    // The literal cut, at the asked name's length + 1, where the matching line's own name is as
    // long (letter case in ASCII and every single-byte codeset); otherwise that cut would fall
    // inside the name or the value, and the line is cut after its own "=".
    static std::string Cut(const std::string& line, std::string_view asked) {
        const std::size_t equals = line.find('=');
        const std::size_t cut = equals == asked.size() ? asked.size() + 1 : equals + 1;
        return line.size() > cut ? line.substr(cut) : std::string();
    }

    const vcl::Collator& collator_;
    bool sorted_;
    std::vector<std::string> lines_;
};

}  // namespace tarvik_test
