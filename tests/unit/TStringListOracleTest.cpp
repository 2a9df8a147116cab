#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "ReferenceStringList.h"
#include "TestSupport.h"
#include "vcl/EnvironmentBlock.h"
#include "vcl/TStringList.h"

namespace {

using tarvik_test::ReferenceStringList;
using tarvik_test::Row;
using vcl::TStringList;

// Each way of filling the list: the whole block at once, in two batches, or line by line.
enum class Fill { kWhole, kTwoBatches, kLineByLine };

void FillList(TStringList& list, std::span<const std::string_view> lines, Fill fill) {
    if (fill == Fill::kWhole) {
        list.AddStrings(lines);
    } else if (fill == Fill::kTwoBatches) {
        const std::size_t half = lines.size() / 2;
        list.AddStrings(lines.first(half));
        list.AddStrings(lines.subspan(half));
    } else {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            list.AddStrings(lines.subspan(i, 1));
        }
    }
}

ReferenceStringList ReferenceOf(const vcl::Collator& collator, bool sorted,
                                std::span<const std::string_view> lines) {
    ReferenceStringList reference(collator, sorted);
    for (std::string_view line : lines) {
        reference.Add(std::string(line));
    }
    return reference;
}

std::string LocaleName(const char* locale) {
    std::string name = locale;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

using OracleParam = std::tuple<const char*, bool>;

std::string OracleName(const testing::TestParamInfo<OracleParam>& info) {
    return LocaleName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "Sorted" : "Unsorted");
}

// ---- Small random blocks of every kind of byte ---------------------------------------------

constexpr int kBlocks = 200;
constexpr int kMaxLines = 300;

// Pieces chosen so that case variants, accent variants, names the collator folds together,
// identical lines, empty names and values, lines without "=" and invalid bytes are all common;
// a precomposed and a decomposed letter, a ligature and the Kelvin sign give equal names of
// other byte lengths.
const std::vector<std::string> kNamePieces = {
    "a",    "A",  "b",        "B",        "\xc3\xa9", "\xc3\x89",     "\xff", "\xfe",
    "\x01", "ss", "\xc3\x9f", "\xc3\xa1", "\xcc\x81", "\xef\xac\x81", "fi",   "\xe2\x84\xaa",
    "K"};
const std::vector<std::string> kValuePieces = {"1", "2", "=", "x", "X", "\xfe"};

std::string RandomLine(std::mt19937& random, const std::vector<std::string>& earlier) {
    std::uniform_int_distribution<int> percent(0, 99);
    if (!earlier.empty() && percent(random) < 20) {
        return tarvik_test::Pick(random, earlier);
    }
    std::string line = tarvik_test::RandomText(random, kNamePieces, 0, 3);
    if (percent(random) < 90) {
        line.append("=").append(tarvik_test::RandomText(random, kValuePieces, 0, 3));
    }
    return line.empty() ? "=" : line;  // an empty string would end the block
}

// Ends with lines whose names are drawn afresh, so that each row of them shows what the lookup
// finds for a name that may or may not be among the lines before.
std::vector<std::string> RandomBlock(std::mt19937& random) {
    std::uniform_int_distribution<int> count(0, kMaxLines);
    std::vector<std::string> block;
    for (int n = count(random); n > 0; --n) {
        block.push_back(RandomLine(random, block));
    }
    for (int probe = 0; probe < 20; ++probe) {
        block.push_back(tarvik_test::RandomText(random, kNamePieces, 0, 3) + "=probe");
    }
    return block;
}

class OracleTest : public testing::TestWithParam<OracleParam> {};

TEST_P(OracleTest, SmallBlocksMatchTheLiteralAlgorithms) {
    const auto [locale, sorted] = GetParam();
    const vcl::Collator& collator = tarvik_test::CollatorFor(locale);
    std::mt19937 random(1000 * sorted + 7);
    for (int b = 0; b < kBlocks; ++b) {
        const vcl::EnvironmentBlock block = vcl::EnvironmentBlock::FromStrings(RandomBlock(random));
        const std::vector<std::string_view> lines = block.Strings();
        const ReferenceStringList reference = ReferenceOf(collator, sorted, lines);
        const std::vector<Row> rows = reference.Rows();
        for (Fill fill : {Fill::kWhole, Fill::kTwoBatches, Fill::kLineByLine}) {
            const std::string how =
                "block " + std::to_string(b) + ", fill " + std::to_string(static_cast<int>(fill));
            TStringList list(collator);
            list.SetSorted(sorted);
            FillList(list, lines, fill);
            ASSERT_EQ(tarvik_test::Lines(list), reference.Lines()) << how;
            ASSERT_EQ(tarvik_test::Rows(list), rows) << how;
        }
    }
}

// Root rules twice, Danish (where "aa" is one letter), codesets ICU converts (one of them
// double-byte) and the byte fallback: each orders the same lines differently.
INSTANTIATE_TEST_SUITE_P(Locales, OracleTest,
                         testing::Combine(testing::Values("en_US.UTF-8", "C", "da_DK.UTF-8",
                                                          "tr_TR.ISO-8859-9", "zh_CN.GBK",
                                                          "en_US.NO-SUCH-CODESET"),
                                          testing::Bool()),
                         OracleName);

// ---- Large ASCII blocks, as real environments are ------------------------------------------

constexpr int kLargeLines = 20000;
constexpr int kBaseNames = 2500;

std::string RandomCase(std::mt19937& random, std::string text) {
    std::bernoulli_distribution upper(0.5);
    for (char& c : text) {
        c = static_cast<char>(upper(random) ? std::toupper(static_cast<unsigned char>(c))
                                            : std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Names drawn from a few thousand, each in random letter case, so that most names have equal
// ones of other bytes; "aa" for Danish, ignorable \x01 so that equal names differ in length,
// drive lines beginning with "=", lines without "=", and identical lines.
std::vector<std::string> LargeAsciiBlock(unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {"path", "PROGRAM", "files", "aa",   "x86",
                                             "_",    "dir",     "home",  "\x01", "9"};
    std::vector<std::string> names;
    for (int n = 0; n < kBaseNames; ++n) {
        names.push_back(tarvik_test::RandomText(random, pieces, 1, 4));
    }
    const std::vector<std::string> values = {"C:\\", "=", "/usr/bin", "1", "a=b", ""};
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> block;
    while (block.size() < kLargeLines) {
        const int kind = percent(random);
        if (kind < 2 && !block.empty()) {
            block.push_back(tarvik_test::Pick(random, block));
        } else if (kind < 4) {
            block.push_back(std::string("=")
                                .append(RandomCase(random, tarvik_test::Pick(random, names)))
                                .append("=")
                                .append(tarvik_test::Pick(random, values)));
        } else if (kind < 5) {
            block.push_back(RandomCase(random, tarvik_test::Pick(random, names)));
        } else {
            block.push_back(RandomCase(random, tarvik_test::Pick(random, names)) + "=" +
                            tarvik_test::RandomText(random, values, 0, 3));
        }
    }
    return block;
}

class LargeOracleTest : public testing::TestWithParam<OracleParam> {};

TEST_P(LargeOracleTest, LargeAsciiBlocksMatchTheReference) {
    const auto [locale, sorted] = GetParam();
    const vcl::Collator& collator = tarvik_test::CollatorFor(locale);
    const vcl::EnvironmentBlock block = vcl::EnvironmentBlock::FromStrings(LargeAsciiBlock(5));
    const std::vector<std::string_view> lines = block.Strings();
    const ReferenceStringList reference = ReferenceOf(collator, sorted, lines);
    TStringList list(collator);
    list.SetSorted(sorted);
    list.AddStrings(lines);
    ASSERT_EQ(tarvik_test::Lines(list), reference.Lines());
    ASSERT_EQ(tarvik_test::Rows(list), reference.RowsByNameMap());
}

INSTANTIATE_TEST_SUITE_P(Locales, LargeOracleTest,
                         testing::Combine(testing::Values("en_US.UTF-8", "C", "da_DK.UTF-8"),
                                          testing::Bool()),
                         OracleName);

}  // namespace
