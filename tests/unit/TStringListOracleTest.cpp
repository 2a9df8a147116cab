#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ReferenceStringList.h"
#include "TestSupport.h"
#include "vcl/EnvironmentBlock.h"
#include "vcl/Exception.h"
#include "vcl/TStringList.h"

namespace {

using tarvik_test::ReferenceStringList;
using tarvik_test::Row;
using vcl::TDuplicates;
using vcl::TStringList;

constexpr int kBlocks = 200;
constexpr int kMaxLines = 300;

// Pieces chosen so that case variants, accent variants, names the collator folds together,
// identical lines, empty names and values, lines without "=" and invalid bytes are all common.
const std::vector<std::string> kNamePieces = {"a",    "A",    "b",    "B",  "\xc3\xa9", "\xc3\x89",
                                              "\xff", "\xfe", "\x01", "ss", "\xc3\x9f"};
const std::vector<std::string> kValuePieces = {"1", "2", "=", "x", "X", "\xfe"};

std::string RandomLine(std::mt19937& random, const std::vector<std::string>& earlier) {
    std::uniform_int_distribution<int> percent(0, 99);
    if (!earlier.empty() && percent(random) < 20) {
        return tarvik_test::Pick(random, earlier);
    }
    std::string line = tarvik_test::RandomText(random, kNamePieces, 0, 3);
    if (percent(random) < 90) {
        line += "=" + tarvik_test::RandomText(random, kValuePieces, 0, 3);
    }
    return line.empty() ? "=" : line;  // an empty string would end the block
}

std::vector<std::string> RandomBlock(std::mt19937& random) {
    std::uniform_int_distribution<int> count(0, kMaxLines);
    std::vector<std::string> block;
    for (int n = count(random); n > 0; --n) {
        block.push_back(RandomLine(random, block));
    }
    return block;
}

struct Outcome {
    std::vector<std::string> lines;
    std::vector<Row> rows;
    bool threw = false;
};

Outcome Expected(const ReferenceStringList& reference, bool threw) {
    return {reference.Lines(), reference.Rows(), threw};
}

Outcome Actual(const TStringList& list, bool threw) {
    return {tarvik_test::Lines(list), tarvik_test::Rows(list), threw};
}

void ExpectSame(const Outcome& actual, const Outcome& expected, const std::string& how) {
    ASSERT_EQ(actual.threw, expected.threw) << how;
    ASSERT_EQ(actual.lines, expected.lines) << how;
    ASSERT_EQ(actual.rows, expected.rows) << how;
}

// Each way of filling the list: the whole block at once, line by line, or in two batches.
enum class Fill { kAddStrings, kAdd, kTwoBatches };

bool FillList(TStringList& list, const std::vector<std::string_view>& lines, Fill fill) {
    try {
        if (fill == Fill::kAdd) {
            for (std::string_view line : lines) {
                list.Add(std::string(line));
            }
        } else if (fill == Fill::kAddStrings) {
            list.AddStrings(lines);
        } else {
            const std::size_t half = lines.size() / 2;
            list.AddStrings(std::span(lines).first(half));
            list.AddStrings(std::span(lines).subspan(half));
        }
    } catch (const vcl::Exception&) {
        return true;
    }
    return false;
}

using OracleParam = std::tuple<const char*, bool, TDuplicates>;

class OracleTest : public testing::TestWithParam<OracleParam> {};

TEST_P(OracleTest, ListMatchesTheLiteralAlgorithms) {
    const auto [locale, sorted, duplicates] = GetParam();
    const vcl::Collator& collator = tarvik_test::CollatorFor(locale);
    std::mt19937 random(static_cast<unsigned>(1000 * sorted + static_cast<int>(duplicates)));
    for (int b = 0; b < kBlocks; ++b) {
        const vcl::EnvironmentBlock block = vcl::EnvironmentBlock::FromStrings(RandomBlock(random));
        const std::vector<std::string_view> lines = block.Strings();

        ReferenceStringList reference(collator, sorted, duplicates);
        bool referenceThrew = false;
        for (std::string_view line : lines) {
            if (!reference.Add(std::string(line))) {
                referenceThrew = true;
                break;
            }
        }
        const Outcome expected = Expected(reference, referenceThrew);

        for (Fill fill : {Fill::kAddStrings, Fill::kAdd, Fill::kTwoBatches}) {
            TStringList list(collator);
            list.SetDuplicates(duplicates);
            list.SetSorted(sorted);
            const bool threw = FillList(list, lines, fill);
            ExpectSame(Actual(list, threw), expected,
                       "block " + std::to_string(b) + ", fill " + std::to_string(int(fill)));
            for (int probe = 0; probe < 20; ++probe) {
                const std::string name = tarvik_test::RandomText(random, kNamePieces, 0, 3);
                ASSERT_EQ(list.IndexOfName(name), reference.IndexOfName(name))
                    << testing::PrintToString(name);
            }
        }
    }
}

std::string OracleName(const testing::TestParamInfo<OracleParam>& info) {
    static const char* const kModes[] = {"Ignore", "Accept", "Error"};
    std::string name = std::get<0>(info.param);
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name + (std::get<1>(info.param) ? "Sorted" : "Unsorted") +
           kModes[static_cast<int>(std::get<2>(info.param))];
}

// Root rules twice, Danish (where "aa" is one letter), a codeset ICU converts, and the byte
// fallback: each orders the same lines differently and takes its own path through Order.
const auto kOracleLocales =
    testing::Values("en_US.UTF-8", "C", "da_DK.UTF-8", "tr_TR.ISO-8859-9", "en_US.NO-SUCH-CODESET");

INSTANTIATE_TEST_SUITE_P(Modes, OracleTest,
                         testing::Combine(kOracleLocales, testing::Bool(),
                                          testing::Values(TDuplicates::dupIgnore,
                                                          TDuplicates::dupAccept,
                                                          TDuplicates::dupError)),
                         OracleName);

class SortAfterFillTest : public testing::TestWithParam<const char*> {};

TEST_P(SortAfterFillTest, SortingOnMatchesInsertingEveryLineInOrder) {
    const vcl::Collator& collator = tarvik_test::CollatorFor(GetParam());
    std::mt19937 random(77);
    for (int b = 0; b < kBlocks; ++b) {
        const vcl::EnvironmentBlock block = vcl::EnvironmentBlock::FromStrings(RandomBlock(random));
        const std::vector<std::string_view> lines = block.Strings();
        ReferenceStringList reference(collator, true, TDuplicates::dupAccept);
        for (std::string_view line : lines) {
            reference.Add(std::string(line));
        }
        TStringList list(collator);  // dupIgnore: sorting drops nothing all the same
        list.AddStrings(lines);
        list.SetSorted(true);
        ExpectSame(Actual(list, false), Expected(reference, false), "block " + std::to_string(b));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, SortAfterFillTest, kOracleLocales);

}  // namespace
