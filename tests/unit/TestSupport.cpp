/*
 * Gives the list tests cached collators, owned copies of what a list shows, and random text. The
 * generator comes from the caller, so its seed decides what is drawn.
 */
#include "TestSupport.h"

#include <map>
#include <memory>

namespace tarvik_test {

const vcl::Collator& CollatorFor(const std::string& posixLocale) {
    // The pointers keep each collator at a fixed address, so returned references stay valid as the
    // map grows. A slot left null by a throwing constructor is tried again on the next call.
    static std::map<std::string, std::unique_ptr<vcl::Collator>> collators;
    auto& slot = collators[posixLocale];
    if (!slot) {
        slot = std::make_unique<vcl::Collator>(posixLocale);
    }
    return *slot;
}

std::vector<std::string> Lines(const vcl::TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) {
        lines.emplace_back(list.Strings(i));
    }
    return lines;
}

std::vector<Row> Rows(const vcl::TStringList& list) {
    std::vector<Row> rows;
    for (int i = 0; i < list.Count(); ++i) {
        rows.emplace_back(std::string(list.Names(i)), list.ValueForNameOf(i));
    }
    return rows;
}

const std::string& Pick(std::mt19937& random, const std::vector<std::string>& pieces) {
    // Both bounds are inclusive. The pieces must not be empty, as size() - 1 would wrap round.
    std::uniform_int_distribution<std::size_t> index(0, pieces.size() - 1);
    return pieces[index(random)];
}

std::string RandomText(std::mt19937& random, const std::vector<std::string>& pieces, int minPieces,
                       int maxPieces) {
    // A minimum of 0 allows an empty result.
    std::uniform_int_distribution<int> count(minPieces, maxPieces);
    std::string text;
    for (int n = count(random); n > 0; --n) {
        text += Pick(random, pieces);
    }
    return text;
}

}  // namespace tarvik_test
