/*
 * Checks how TStringList orders lines, splits them into names and values, and finds the value for
 * a line's name, using the English collator throughout. The grid tables feed a block through
 * BlockOf and Reload, then compare Lines for the order and Rows for the lookup, so one entry
 * covers both. A row shows the value of the first line in the list whose name the collator finds
 * equal, which need not be the row's own line. The single tests after the tables cover what a
 * table cannot: reloads, added batches, copies and moves, the identity of the bytes, and index
 * errors. The list holds views, so the bytes behind its lines must outlive it.
 */
#include "vcl/TStringList.h"

#include <gtest/gtest.h>

#include <functional>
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
using vcl::TStringList;
using namespace std::string_literals;

// A reference to the one collator that CollatorFor keeps for this locale, so the lists here share
// it and none of them owns it.
const vcl::Collator& English() {
    return CollatorFor("en_US.UTF-8");
}

// Fills list the way the window reloads it: clear, choose the order, add the whole block, which
// the caller keeps while the list holds its lines.
void Reload(TStringList& list, const vcl::EnvironmentBlock& block, bool sorted) {
    list.Clear();
    // Must come before the lines are added: the flag moves no line already in the list, it decides
    // only where later ones go.
    list.SetSorted(sorted);
    list.AddStrings(block.Strings());
}

// The caller has to keep the result in a variable. Passing a temporary to code that stores its
// Strings() would leave the list with views of freed bytes.
vcl::EnvironmentBlock BlockOf(const std::vector<std::string>& strings) {
    return vcl::EnvironmentBlock::FromStrings(strings);
}

// With "LONG=" in front this makes a line of 5005 bytes, which must come back uncut both as a line
// and as a value.
const std::string kLongValue(5000, 'v');

// One table entry: the block as given, the order to load it in, and what the list must then show.
// The name becomes the end of the test's name, so it must be unique within its table and hold only
// characters that GoogleTest accepts there.
struct GridCase {
    const char* name;
    std::vector<std::string> block;
    bool sorted;
    std::vector<std::string> lines;
    // Parallel to lines: row i holds the name of lines[i] in its own bytes, then the value looked
    // up for that name.
    std::vector<Row> rows;
};

class GridTest : public testing::TestWithParam<GridCase> {};

TEST_P(GridTest, ShowsExpectedLinesAndRows) {
    const GridCase& c = GetParam();
    // Declared before the list, so it is destroyed after it and the list's views stay valid to the
    // end of the test.
    const vcl::EnvironmentBlock block = BlockOf(c.block);
    TStringList list(English());
    Reload(list, block, c.sorted);
    EXPECT_EQ(Lines(list), c.lines);
    EXPECT_EQ(Rows(list), c.rows);
}

// The name ends at the first "=" and later ones belong to the value, so "X=1=2" splits into "X"
// and "1=2". Spaces on either side are kept. A line without "=" has an empty name, and as no line
// here has an empty name before an "=", its value is empty too.
INSTANTIATE_TEST_SUITE_P(
    SingleLines, GridTest,
    testing::Values(GridCase{"EmptyBlock", {}, false, {}, {}},
                    GridCase{"EmptyBlockSorted", {}, true, {}, {}},
                    GridCase{"EmptyValue", {"TEMP="}, false, {"TEMP="}, {{"TEMP", ""}}},
                    GridCase{"EqualsInValue", {"X=1=2"}, false, {"X=1=2"}, {{"X", "1=2"}}},
                    GridCase{"NoEquals", {"JUSTTEXT"}, false, {"JUSTTEXT"}, {{"", ""}}},
                    GridCase{"SpacesKept", {" A = b "}, false, {" A = b "}, {{" A ", " b "}}},
                    GridCase{"LongLine",
                             {"LONG=" + kLongValue},
                             false,

                             {"LONG=" + kLongValue},
                             {{"LONG", kLongValue}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Names that differ only in letter case are equal, so both rows show the first line's value.
// Unsorted, "PATH=b" leads and both show "b"; sorted, whole lines are compared, "Path=a" goes
// ahead and both show "a". An invalid byte equals itself, while \xff and \xfe stay distinct, and
// letters around such a byte still fold. The literals are split after \xff because a following "b"
// or "B" would be read as another digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    CaseVariants, GridTest,
    testing::Values(
        GridCase{"PathUnsorted",
                 {"PATH=b", "Path=a"},
                 false,

                 {"PATH=b", "Path=a"},
                 {{"PATH", "b"}, {"Path", "b"}}},
        GridCase{"PathSorted",
                 {"PATH=b", "Path=a"},
                 true,

                 {"Path=a", "PATH=b"},
                 {{"Path", "a"}, {"PATH", "a"}}},
        GridCase{"XUnsorted", {"x=A", "X=a"}, false, {"x=A", "X=a"}, {{"x", "A"}, {"X", "A"}}},
        // Equal whole lines: the later one goes first.
        GridCase{"XSorted",
                 {"x=A", "X=a"},
                 true,

                 {"X=a", "x=A"},
                 {{"X", "a"}, {"x", "a"}}},
        GridCase{"InvalidBytesCaseFolded",
                 {"a\xff"
                  "b=1",
                  "A\xff"
                  "B=2"},
                 false,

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

                 {"\xff=1", "\xfe=2"},
                 {{"\xff", "1"}, {"\xfe", "2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Identical lines are all kept, never merged. Sorting only brings them together: "A=1", "B=2",
// "A=1" becomes "A=1", "A=1", "B=2".
INSTANTIATE_TEST_SUITE_P(IdenticalLines, GridTest,
                         testing::Values(GridCase{"Unsorted",
                                                  {"A=1", "A=1"},
                                                  false,

                                                  {"A=1", "A=1"},
                                                  {{"A", "1"}, {"A", "1"}}},
                                         GridCase{"Sorted",
                                                  {"A=1", "A=1"},
                                                  true,

                                                  {"A=1", "A=1"},
                                                  {{"A", "1"}, {"A", "1"}}},
                                         GridCase{"SortedApartInTheBlock",
                                                  {"A=1", "B=2", "A=1"},
                                                  true,
                                                  {"A=1", "A=1", "B=2"},
                                                  {{"A", "1"}, {"A", "1"}, {"B", "2"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first "=" is the first byte, so the name is empty and the value is all that follows:
// "C:=C:\WORK".
const std::string kWork = "=C:=C:\\WORK";
const std::string kData = "=D:=D:\\DATA";

// Lines that begin with "=" share the empty name, so each of them shows the value of the first
// one. A line without "=" also asks for the empty name but can never be the match itself:
// "NOEQUALS" ahead of the C: line shows that line's value, and with only "A=1" beside it shows
// nothing.
INSTANTIATE_TEST_SUITE_P(
    EmptyNames, GridTest,
    testing::Values(GridCase{"DriveLines",
                             {kWork, kData},
                             false,

                             {kWork, kData},
                             {{"", "C:=C:\\WORK"}, {"", "C:=C:\\WORK"}}},
                    GridCase{"DriveLinesSorted",
                             {kData, kWork},
                             true,

                             {kWork, kData},
                             {{"", "C:=C:\\WORK"}, {"", "C:=C:\\WORK"}}},
                    GridCase{"NoEqualsShowsFirstDriveLine",
                             {"NOEQUALS", kWork},
                             false,

                             {"NOEQUALS", kWork},
                             {{"", "C:=C:\\WORK"}, {"", "C:=C:\\WORK"}}},
                    GridCase{"NoEqualsWithoutDriveLine",
                             {"NOEQUALS", "A=1"},
                             false,

                             {"NOEQUALS", "A=1"},
                             {{"", ""}, {"A", "1"}}},
                    // The collator ignores \x01, so this name equals the empty one.
                    GridCase{"IgnorableName",
                             {"\x01=x", kWork},
                             false,

                             {"\x01=x", kWork},
                             {{"\x01", "x"}, {"", "x"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Names equal to the collator but of other byte lengths: each row shows the matching line's
// value whole, cut after that line's own "=", whatever the length of the name asked for.
INSTANTIATE_TEST_SUITE_P(
    CutFollowsMatchingLine, GridTest,
    testing::Values(GridCase{"IgnorableInLongerNameFirst",
                             {"A\x01"
                              "B=12345",
                              "AB=x"},
                             false,
                             {"A\x01"
                              "B=12345",
                              "AB=x"},
                             {{"A\x01"
                               "B",
                               "12345"},
                              {"AB", "12345"}}},
                    GridCase{"IgnorableInShorterNameFirst",
                             {"AB=xy",
                              "A\x01"
                              "B=1"},
                             false,
                             {"AB=xy",
                              "A\x01"
                              "B=1"},
                             {{"AB", "xy"},
                              {"A\x01"
                               "B",
                               "xy"}}},
                    // a with a combining acute accent, then the precomposed letter
                    GridCase{"DecomposedFirst",
                             {"a\xcc\x81=7", "\xc3\xa1=x"},
                             false,
                             {"a\xcc\x81=7", "\xc3\xa1=x"},
                             {{"a\xcc\x81", "7"}, {"\xc3\xa1", "7"}}},
                    GridCase{"PrecomposedFirst",
                             {"\xc3\xa1=7", "a\xcc\x81=x"},
                             false,
                             {"\xc3\xa1=7", "a\xcc\x81=x"},
                             {{"\xc3\xa1", "7"}, {"a\xcc\x81", "7"}}},
                    // the ligature U+FB01 against "fi"
                    GridCase{"LigatureFirst",
                             {"\xef\xac\x81=long", "fi=x"},
                             false,
                             {"\xef\xac\x81=long", "fi=x"},
                             {{"\xef\xac\x81", "long"}, {"fi", "long"}}},
                    GridCase{"LigatureSecond",
                             {"fi=12", "\xef\xac\x81=x"},
                             false,
                             {"fi=12", "\xef\xac\x81=x"},
                             {{"fi", "12"}, {"\xef\xac\x81", "12"}}},
                    // the Kelvin sign U+212A against "K"
                    GridCase{"KelvinFirst",
                             {"\xe2\x84\xaa=12", "K=x"},
                             false,
                             {"\xe2\x84\xaa=12", "K=x"},
                             {{"\xe2\x84\xaa", "12"}, {"K", "12"}}},
                    GridCase{"KelvinSecond",
                             {"K=12", "\xe2\x84\xaa=x"},
                             false,
                             {"K=12", "\xe2\x84\xaa=x"},
                             {{"K", "12"}, {"\xe2\x84\xaa", "12"}}},
                    GridCase{"NothingLeft",
                             {"AB=",
                              "A\x01"
                              "B=x"},
                             false,
                             {"AB=",
                              "A\x01"
                              "B=x"},
                             {{"AB", ""},
                              {"A\x01"
                               "B",
                               ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TStringListTest, ReloadUnsortedAfterSortedGivesBlockOrderBack) {
    const std::vector<std::string> strings = {"b=1", "PATH=b", "a=2", "Path=a", "=C:=C:\\"};
    const vcl::EnvironmentBlock block = BlockOf(strings);
    TStringList list(English());
    Reload(list, block, true);
    // Proves that the sorted load did change the order. Without this the last check could pass
    // even if the second load had left the lines as they were.
    ASSERT_NE(Lines(list), strings);
    Reload(list, block, false);
    EXPECT_EQ(Lines(list), strings);
}

TEST(TStringListTest, SettingSortedMovesNoLineAndOrdersLaterAdditions) {
    // Views of string literals, whose bytes last as long as the program, so no block has to be
    // kept alive here.
    const std::vector<std::string_view> block = {"b=1", "a=2"};
    TStringList list(English());
    list.AddStrings(block);
    list.SetSorted(true);
    EXPECT_TRUE(list.Sorted());
    // Still the order of addition, although the list now calls itself sorted.
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"b=1", "a=2"}));
    list.SetSorted(false);
    // The flag is off again, so the line goes to the end, although "0=0" would sort ahead of both
    // others. The temporary vector may die after the call because the list needs the bytes and not
    // the vector.
    list.AddStrings(std::vector<std::string_view>{"0=0"});
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"b=1", "a=2", "0=0"}));
}

// As inserting each line in turn: before the first line not less than it, so before equal ones.
TEST(TStringListTest, AddStringsToASortedListGoesBeforeEqualLines) {
    TStringList list(English());
    list.SetSorted(true);
    list.AddStrings(std::vector<std::string_view>{"c=1", "a=1"});
    // From "a=1", "c=1": "b=1" goes between them, "B=1" before its equal "b=1", "A=1" before its
    // equal "a=1", and "C=2" after "c=1", since the names are equal and 2 follows 1. Sorting the
    // batch with a stable sort would instead leave "b=1" ahead of "B=1".
    list.AddStrings(std::vector<std::string_view>{"b=1", "B=1", "A=1", "C=2"});
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"A=1", "a=1", "B=1", "b=1", "c=1", "C=2"}));
}

// A lookup builds an index of names that a later change can make stale. So a lookup comes before
// each further change, and the next one has an answer that shows whether the index kept up.
TEST(TStringListTest, NameIndexFollowsEveryChange) {
    TStringList list(English());
    list.AddStrings(std::vector<std::string_view>{"b=1", "a=2"});
    EXPECT_EQ(list.ValueForNameOf(1), "2");
    list.AddStrings(std::vector<std::string_view>{"A=1"});
    // "A" equals "a", and the earlier line "a=2" remains the first match after the addition.
    EXPECT_EQ(list.ValueForNameOf(2), "2");
    list.Clear();
    list.SetSorted(true);
    list.AddStrings(std::vector<std::string_view>{"a=2", "A=1"});  // "A=1" comes first
    EXPECT_EQ(list.ValueForNameOf(1), "1");
    // Equal names, and 0 sorts before 1, so this line goes to the front: "a=0", "A=1", "a=2". The
    // last row must now show "0" where it would have shown "1" before.
    list.AddStrings(std::vector<std::string_view>{"a=0"});
    EXPECT_EQ(list.ValueForNameOf(2), "0");
    list.Clear();
    list.SetSorted(false);
    list.AddStrings(std::vector<std::string_view>{"b=5", "a=9"});
    // The same names in a new unsorted load; any answer but "9" would come from lines already
    // cleared.
    EXPECT_EQ(list.ValueForNameOf(1), "9");
}

TEST(TStringListTest, CopiesAndMovesAnswerForTheirOwnLines) {
    // Both blocks live to the end of the test, because the copy still refers to the first one
    // after the list has been reloaded from the second.
    const vcl::EnvironmentBlock first = BlockOf({"a=1", "B=2"});
    const vcl::EnvironmentBlock second = BlockOf({"b=9"});
    TStringList list(English());
    Reload(list, first, true);
    ASSERT_EQ(list.ValueForNameOf(1), "2");  // builds the name index
    // Copied once the index exists, so a copy that shared the index or pointed back into the
    // source would give wrong answers after the reload below.
    TStringList copy(list);
    Reload(list, second, false);
    EXPECT_EQ(copy.ValueForNameOf(1), "2");
    EXPECT_EQ(list.ValueForNameOf(0), "9");
    TStringList moved(std::move(copy));
    EXPECT_EQ(moved.ValueForNameOf(0), "1");
    EXPECT_EQ(moved.Names(1), "B");
    EXPECT_TRUE(moved.Sorted());
    // Replaces the lines of the second block, with an index already built for them by the lookup
    // above, by those of the first: row 1 exists again and shows "2".
    list = moved;
    EXPECT_EQ(list.ValueForNameOf(1), "2");
    moved = std::move(list);
    EXPECT_EQ(moved.ValueForNameOf(0), "1");
}

// Lines, names and values are the very bytes handed in, in a sorted list too.
TEST(TStringListTest, RefersToTheBytesItIsGiven) {
    // The length is given because the literal holds NUL bytes, at which a view made from the
    // pointer alone would stop. "b=2" starts at offset 0, "a=1=x" at 4, and the value "1=x" at 6.
    static const std::string_view kBytes("b=2\0a=1=x\0", 10);
    TStringList list(English());
    list.SetSorted(true);
    list.AddStrings(std::vector<std::string_view>{kBytes.substr(0, 3), kBytes.substr(4, 5)});
    // Compares addresses, since a copy with equal text would pass a comparison of the strings.
    // Sorting has put the second line first, so row 0 points at offset 4.
    EXPECT_EQ(list.Strings(0).data(), kBytes.data() + 4);
    EXPECT_EQ(list.Names(0).data(), kBytes.data() + 4);
    EXPECT_EQ(list.ValueForNameOf(0), "1=x");
    EXPECT_EQ(list.ValueForNameOf(0).data(), kBytes.data() + 6);
    EXPECT_EQ(list.Strings(1).data(), kBytes.data());
}

// Only whole names match: the row of PATH shows its own value, not that of PATHEXT, and a line
// named like a line without "=" finds nothing in it.
TEST(TStringListTest, NamesAreComparedNotMatchedAsPrefixes) {
    const vcl::EnvironmentBlock block =
        BlockOf({"PATHEXT=.COM", "PATH=p", "pat=1", "PAT=2", "NOEQUALS", "NOEQUALS=3"});
    TStringList list(English());
    Reload(list, block, false);
    // "PAT" shows "1" from the earlier "pat". The bare "NOEQUALS" has an empty name and no line
    // begins with "=", so its row is blank, and "NOEQUALS=3" passes over it and finds its own
    // value.
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"PATHEXT", ".COM"},
                                            {"PATH", "p"},
                                            {"pat", "1"},
                                            {"PAT", "1"},
                                            {"", ""},
                                            {"NOEQUALS", "3"}}));
}

// One accessor call with a bad index, and the full text that the exception must carry.
struct IndexCase {
    const char* name;
    std::function<void(const TStringList&)> access;
    const char* message;
};

class IndexCheckTest : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexCheckTest, ThrowsOutsideTheList) {
    TStringList list(English());
    // Two lines make 0 and 1 the valid indexes, so 2 is the first one past the end.
    list.AddStrings(std::vector<std::string_view>{"A=1", "B=2"});
    // Caught by hand because the message is checked as well as the type. An exception of another
    // type leaves the test body, which GoogleTest reports as a failure by default.
    try {
        GetParam().access(list);
        FAIL() << "no exception";
    } catch (const vcl::Exception& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Tries the nearest index on each side of the valid range, -1 and the count itself. Results are
// cast to void because only the throw matters.
INSTANTIATE_TEST_SUITE_P(
    Accessors, IndexCheckTest,
    testing::Values(IndexCase{"StringsNegative",
                              [](const TStringList& l) { static_cast<void>(l.Strings(-1)); },
                              "List index out of bounds (-1)"},
                    IndexCase{"StringsCount",
                              [](const TStringList& l) { static_cast<void>(l.Strings(2)); },
                              "List index out of bounds (2)"},
                    IndexCase{"Names", [](const TStringList& l) { static_cast<void>(l.Names(2)); },
                              "List index out of bounds (2)"},
                    IndexCase{"ValueForNameOfNegative",
                              [](const TStringList& l) { static_cast<void>(l.ValueForNameOf(-1)); },
                              "List index out of bounds (-1)"},
                    IndexCase{"ValueForNameOfCount",
                              [](const TStringList& l) { static_cast<void>(l.ValueForNameOf(2)); },
                              "List index out of bounds (2)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
