#pragma once

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/Collation.h"
#include "vcl/TStringList.h"

namespace tarvik_test {

// Collators are costly to open; each test program keeps one per locale it names.
const vcl::Collator& CollatorFor(const std::string& posixLocale);

// A grid row: the name of a line and the value the grid shows for that name.
using Row = std::pair<std::string, std::string>;

std::vector<std::string> Lines(const vcl::TStringList& list);
// Each line's name and ValueForNameOf, as the grid shows them.
std::vector<Row> Rows(const vcl::TStringList& list);

// Picks one of pieces, uniformly.
const std::string& Pick(std::mt19937& random, const std::vector<std::string>& pieces);

// Concatenates between minPieces and maxPieces random pieces.
std::string RandomText(std::mt19937& random, const std::vector<std::string>& pieces, int minPieces,
                       int maxPieces);

}  // namespace tarvik_test
