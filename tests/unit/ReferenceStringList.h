#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "vcl/Collation.h"
#include "vcl/TStringList.h"

namespace tarvik_test {

// The class library's list algorithms taken literally: one binary-search insertion per line and
// linear name scans, all through Collator::Compare. Slow, and the yardstick for TStringList.
class ReferenceStringList {
public:
    ReferenceStringList(const vcl::Collator& collator, bool sorted, vcl::TDuplicates duplicates)
        : collator_(collator), sorted_(sorted), duplicates_(duplicates) {}

    // False where TStringList::Add throws (a duplicate under dupError); nothing is added then.
    bool Add(const std::string& line) {
        if (!sorted_) {
            lines_.push_back(line);
            return true;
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
        const bool equalFound = low < static_cast<int>(lines_.size()) &&
                                collator_.Compare(lines_[static_cast<std::size_t>(low)], line) == 0;
        if (equalFound && duplicates_ != vcl::TDuplicates::dupAccept) {
            return duplicates_ == vcl::TDuplicates::dupIgnore;
        }
        lines_.insert(lines_.begin() + low, line);
        return true;
    }

    const std::vector<std::string>& Lines() const { return lines_; }

    std::string_view Name(std::size_t i) const {
        const std::string_view line = lines_[i];
        const std::size_t equals = line.find('=');
        return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
    }

    int IndexOfName(std::string_view name) const {
        for (std::size_t j = 0; j < lines_.size(); ++j) {
            const std::size_t equals = lines_[j].find('=');
            if (equals != std::string::npos &&
                collator_.Compare(std::string_view(lines_[j]).substr(0, equals), name) == 0) {
                return static_cast<int>(j);
            }
        }
        return -1;
    }

    std::string Values(std::string_view name) const {
        const int j = IndexOfName(name);
        if (j < 0) {
            return {};
        }
        const std::string& line = lines_[static_cast<std::size_t>(j)];
        return line.size() > name.size() + 1 ? line.substr(name.size() + 1) : std::string();
    }

    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            rows.emplace_back(std::string(Name(i)), Values(Name(i)));
        }
        return rows;
    }

private:
    const vcl::Collator& collator_;
    bool sorted_;
    vcl::TDuplicates duplicates_;
    std::vector<std::string> lines_;
};

}  // namespace tarvik_test
