#include "vcl/TStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "vcl/EnvironmentBlock.h"
#include "vcl/Exception.h"

namespace {

using tarvik_test::CollatorFor;
using tarvik_test::Lines;
using tarvik_test::Row;
using tarvik_test::Rows;
using vcl::TDuplicates;
using vcl::TStringList;

const vcl::Collator& English() {
    return CollatorFor("en_US.UTF-8");
}

// Fills list the way the window reloads it: clear, choose the order, add the whole block.
void Reload(TStringList& list, const std::vector<std::string>& block, bool sorted) {
    const vcl::EnvironmentBlock environment = vcl::EnvironmentBlock::FromStrings(block);
    list.Clear();
    list.SetSorted(sorted);
    list.AddStrings(environment.Strings());
}

const std::string kLongValue(5000, 'v');

struct GridCase {
    const char* name;
    std::vector<std::string> block;
    bool sorted;
    TDuplicates duplicates;
    std::vector<std::string> lines;
    std::vector<Row> rows;
};

class GridTest : public testing::TestWithParam<GridCase> {};

TEST_P(GridTest, ShowsExpectedLinesAndRows) {
    const GridCase& c = GetParam();
    TStringList list(English());
    list.SetDuplicates(c.duplicates);
    Reload(list, c.block, c.sorted);
    EXPECT_EQ(Lines(list), c.lines);
    EXPECT_EQ(Rows(list), c.rows);
}

constexpr auto kIgnore = TDuplicates::dupIgnore;
constexpr auto kAccept = TDuplicates::dupAccept;

INSTANTIATE_TEST_SUITE_P(
    SingleLines, GridTest,
    testing::Values(GridCase{"EmptyBlock", {}, false, kIgnore, {}, {}},
                    GridCase{"EmptyBlockSorted", {}, true, kIgnore, {}, {}},
                    GridCase{"EmptyValue", {"TEMP="}, false, kIgnore, {"TEMP="}, {{"TEMP", ""}}},
                    GridCase{"EqualsInValue", {"X=1=2"}, false, kIgnore, {"X=1=2"}, {{"X", "1=2"}}},
                    GridCase{"NoEquals", {"JUSTTEXT"}, false, kIgnore, {"JUSTTEXT"}, {{"", ""}}},
                    GridCase{
                        "SpacesKept", {" A = b "}, false, kIgnore, {" A = b "}, {{" A ", " b "}}},
                    GridCase{"LongLine",
                             {"LONG=" + kLongValue},
                             false,
                             kIgnore,
                             {"LONG=" + kLongValue},
                             {{"LONG", kLongValue}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    CaseVariants, GridTest,
    testing::Values(
        GridCase{"PathUnsorted",
                 {"PATH=b", "Path=a"},
                 false,
                 kIgnore,
                 {"PATH=b", "Path=a"},
                 {{"PATH", "b"}, {"Path", "b"}}},
        GridCase{"PathSorted",
                 {"PATH=b", "Path=a"},
                 true,
                 kIgnore,
                 {"Path=a", "PATH=b"},
                 {{"Path", "a"}, {"PATH", "a"}}},
        GridCase{
            "XUnsorted", {"x=A", "X=a"}, false, kIgnore, {"x=A", "X=a"}, {{"x", "A"}, {"X", "A"}}},
        // Equal whole lines: the later one goes first, or is left out.
        GridCase{"XSortedAccept",
                 {"x=A", "X=a"},
                 true,
                 kAccept,
                 {"X=a", "x=A"},
                 {{"X", "a"}, {"x", "a"}}},
        GridCase{"XSortedIgnore", {"x=A", "X=a"}, true, kIgnore, {"x=A"}, {{"x", "A"}}},
        GridCase{"InvalidBytesCaseFolded",
                 {"a\xff"
                  "b=1",
                  "A\xff"
                  "B=2"},
                 false,
                 kIgnore,
                 {"a\xff"
                  "b=1",
                  "A\xff"
                  "B=2"},
                 {{"a\xff"
                   "b",
                   "1"},
                  {"A\xff"
                   "B",
                   "1"}}},
        GridCase{"InvalidBytesDistinct",
                 {"\xff=1", "\xfe=2"},
                 false,
                 kIgnore,
                 {"\xff=1", "\xfe=2"},
                 {{"\xff", "1"}, {"\xfe", "2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(IdenticalLines, GridTest,
                         testing::Values(GridCase{"Unsorted",
                                                  {"A=1", "A=1"},
                                                  false,
                                                  kIgnore,
                                                  {"A=1", "A=1"},
                                                  {{"A", "1"}, {"A", "1"}}},
                                         GridCase{"SortedAccept",
                                                  {"A=1", "A=1"},
                                                  true,
                                                  kAccept,
                                                  {"A=1", "A=1"},
                                                  {{"A", "1"}, {"A", "1"}}},
                                         GridCase{"SortedIgnore",
                                                  {"A=1", "B=2", "A=1"},
                                                  true,
                                                  kIgnore,
                                                  {"A=1", "B=2"},
                                                  {{"A", "1"}, {"B", "2"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

const std::string kWork = "=C:=C:\\WORK";
const std::string kData = "=D:=D:\\DATA";

INSTANTIATE_TEST_SUITE_P(
    EmptyNames, GridTest,
    testing::Values(GridCase{"DriveLines",
                             {kWork, kData},
                             false,
                             kIgnore,
                             {kWork, kData},
                             {{"", "C:=C:\\WORK"}, {"", "C:=C:\\WORK"}}},
                    GridCase{"DriveLinesSorted",
                             {kData, kWork},
                             true,
                             kIgnore,
                             {kWork, kData},
                             {{"", "C:=C:\\WORK"}, {"", "C:=C:\\WORK"}}},
                    GridCase{"NoEqualsShowsFirstDriveLine",
                             {"NOEQUALS", kWork},
                             false,
                             kIgnore,
                             {"NOEQUALS", kWork},
                             {{"", "C:=C:\\WORK"}, {"", "C:=C:\\WORK"}}},
                    GridCase{"NoEqualsWithoutDriveLine",
                             {"NOEQUALS", "A=1"},
                             false,
                             kIgnore,
                             {"NOEQUALS", "A=1"},
                             {{"", ""}, {"A", "1"}}},
                    // The collator ignores \x01, so this name equals the empty one.
                    GridCase{"IgnorableName",
                             {"\x01=x", kWork},
                             false,
                             kIgnore,
                             {"\x01=x", kWork},
                             {{"\x01", "x"}, {"", "=x"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Names equal to the collator but of other byte lengths: the value is cut by the length of the
// name asked for, so it can come out shifted.
INSTANTIATE_TEST_SUITE_P(CutFollowsAskedName, GridTest,
                         testing::Values(GridCase{"LongerNameFirst",
                                                  {"A\x01"
                                                   "B=12345",
                                                   "AB=x"},
                                                  false,
                                                  kIgnore,
                                                  {"A\x01"
                                                   "B=12345",
                                                   "AB=x"},
                                                  {{"A\x01"
                                                    "B",
                                                    "12345"},
                                                   {"AB", "=12345"}}},
                                         GridCase{"ShorterNameFirst",
                                                  {"AB=xy",
                                                   "A\x01"
                                                   "B=1"},
                                                  false,
                                                  kIgnore,
                                                  {"AB=xy",
                                                   "A\x01"
                                                   "B=1"},
                                                  {{"AB", "xy"},
                                                   {"A\x01"
                                                    "B",
                                                    "y"}}},
                                         GridCase{"Ligature",
                                                  {"\xef\xac\x80=long", "ff=x"},
                                                  false,
                                                  kIgnore,
                                                  {"\xef\xac\x80=long", "ff=x"},
                                                  {{"\xef\xac\x80", "long"}, {"ff", "=long"}}},
                                         GridCase{"NothingLeft",
                                                  {"AB=",
                                                   "A\x01"
                                                   "B=x"},
                                                  false,
                                                  kIgnore,
                                                  {"AB=",
                                                   "A\x01"
                                                   "B=x"},
                                                  {{"AB", ""},
                                                   {"A\x01"
                                                    "B",
                                                    ""}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TStringListTest, ReloadUnsortedAfterSortedGivesBlockOrderBack) {
    const std::vector<std::string> block = {"b=1", "PATH=b", "a=2", "Path=a", "=C:=C:\\"};
    TStringList list(English());
    Reload(list, block, true);
    ASSERT_NE(Lines(list), block);
    Reload(list, block, false);
    EXPECT_EQ(Lines(list), block);
}

TEST(TStringListTest, SortingOffKeepsTheSortedOrder) {
    TStringList list(English());
    Reload(list, {"b=1", "a=2", "A=3"}, true);
    list.SetSorted(false);
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a=2", "A=3", "b=1"}));
    EXPECT_EQ(list.Add("0=0"), 3);  // appended now
}

TEST(TStringListTest, SortingOnReordersAsInsertionWouldAndDropsNothing) {
    TStringList list(English());
    for (const char* line : {"b=1", "a=2", "A=2", "c=3", "b=1"}) {
        list.Add(line);
    }
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"A=2", "a=2", "b=1", "b=1", "c=3"}));
}

TEST(TStringListTest, NameIndexFollowsEveryChange) {
    TStringList list(English());
    EXPECT_EQ(list.IndexOfName("a"), -1);
    list.Add("b=1");
    list.Add("a=2");
    EXPECT_EQ(list.IndexOfName("A"), 1);
    list.AddStrings(std::vector<std::string_view>{"A=1"});
    EXPECT_EQ(list.Values("a"), "2");
    list.SetSorted(true);  // "A=1" now comes first
    EXPECT_EQ(list.IndexOfName("a"), 0);
    EXPECT_EQ(list.Values("a"), "1");
    list.Add("0=z");
    EXPECT_EQ(list.IndexOfName("a"), 1);
    list.Clear();
    EXPECT_EQ(list.IndexOfName("a"), -1);
    EXPECT_EQ(list.Values("a"), "");
}

TEST(TStringListTest, CopiesAndMovesAnswerForTheirOwnLines) {
    TStringList list(English());
    Reload(list, {"a=1", "B=2"}, true);
    ASSERT_EQ(list.Values("b"), "2");  // builds the name index
    TStringList copy(list);
    list.Clear();
    list.Add("b=9");
    EXPECT_EQ(copy.Values("b"), "2");
    EXPECT_EQ(list.Values("b"), "9");
    TStringList moved(std::move(copy));
    EXPECT_EQ(moved.Values("B"), "2");
    EXPECT_TRUE(moved.Sorted());
    list = moved;
    EXPECT_EQ(list.Values("A"), "1");
    moved = std::move(list);
    EXPECT_EQ(moved.IndexOfName("b"), 1);
}

TEST(TStringListTest, NamesAreComparedNotMatchedAsPrefixes) {
    TStringList list(English());
    Reload(list, {"PATHEXT=.COM", "PAT=1", "NOEQUALS"}, false);
    EXPECT_EQ(list.IndexOfName("PATH"), -1);
    EXPECT_EQ(list.IndexOfName("pat"), 1);
    EXPECT_EQ(list.IndexOfName("NOEQUALS"), -1);
}

struct AddCase {
    const char* name;
    bool sorted;
    TDuplicates duplicates;
    std::vector<std::string> lines;
    std::vector<int> returned;  // Add's result per line; -1 where it throws
    std::vector<std::string> final;
};

class AddTest : public testing::TestWithParam<AddCase> {};

TEST_P(AddTest, ReturnsIndexAndAppliesDuplicates) {
    const AddCase& c = GetParam();
    TStringList list(English());
    list.SetDuplicates(c.duplicates);
    list.SetSorted(c.sorted);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        if (c.returned[i] < 0) {
            EXPECT_THROW(
                try { list.Add(c.lines[i]); } catch (const vcl::Exception& e) {
                    EXPECT_STREQ(e.what(), "String list does not allow duplicates");
                    throw;
                },
                vcl::Exception);
        } else {
            EXPECT_EQ(list.Add(c.lines[i]), c.returned[i]) << c.lines[i];
        }
    }
    EXPECT_EQ(Lines(list), c.final);
}

INSTANTIATE_TEST_SUITE_P(Modes, AddTest,
                         testing::Values(AddCase{"UnsortedAppendsEvenUnderDupError",
                                                 false,
                                                 TDuplicates::dupError,
                                                 {"b=1", "a=1", "b=1"},
                                                 {0, 1, 2},
                                                 {"b=1", "a=1", "b=1"}},
                                         AddCase{"SortedIgnoreReturnsEqualLine",
                                                 true,
                                                 TDuplicates::dupIgnore,
                                                 {"c=1", "a=1", "b=1", "B=1", "C=1"},
                                                 {0, 0, 1, 1, 2},
                                                 {"a=1", "b=1", "c=1"}},
                                         AddCase{"SortedAcceptGoesBeforeEqualLines",
                                                 true,
                                                 TDuplicates::dupAccept,
                                                 {"c=1", "a=1", "b=1", "B=1", "b=1"},
                                                 {0, 0, 1, 1, 1},
                                                 {"a=1", "b=1", "B=1", "b=1", "c=1"}},
                                         AddCase{"SortedErrorThrowsAndKeepsList",
                                                 true,
                                                 TDuplicates::dupError,
                                                 {"c=1", "a=1", "C=1", "b=1"},
                                                 {0, 0, -1, 1},
                                                 {"a=1", "b=1", "c=1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TStringListTest, AddStringsUnderDupErrorKeepsLinesBeforeTheDuplicate) {
    TStringList list(English());
    list.Add("m=0");
    list.SetDuplicates(TDuplicates::dupError);
    list.SetSorted(true);
    const std::vector<std::string_view> lines = {"z=1", "a=1", "Z=1", "b=1"};
    EXPECT_THROW(list.AddStrings(lines), vcl::Exception);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a=1", "m=0", "z=1"}));
}

struct IndexCase {
    const char* name;
    std::function<void(const TStringList&)> access;
    const char* message;
};

class IndexCheckTest : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexCheckTest, ThrowsOutsideTheList) {
    TStringList list(English());
    list.Add("A=1");
    list.Add("B=2");
    try {
        GetParam().access(list);
        FAIL() << "no exception";
    } catch (const vcl::Exception& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Accessors, IndexCheckTest,
    testing::Values(IndexCase{"StringsNegative",
                              [](const TStringList& l) { static_cast<void>(l.Strings(-1)); },
                              "List index out of bounds (-1)"},
                    IndexCase{"StringsCount",
                              [](const TStringList& l) { static_cast<void>(l.Strings(2)); },
                              "List index out of bounds (2)"},
                    IndexCase{"Subscript", [](const TStringList& l) { static_cast<void>(l[5]); },
                              "List index out of bounds (5)"},
                    IndexCase{"Names", [](const TStringList& l) { static_cast<void>(l.Names(2)); },
                              "List index out of bounds (2)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
