#include "vcl/BidiRuns.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using vcl::BidiRun;

// A run as start, length and direction, for readable expectations.
struct Piece {
    int start;
    int length;
    bool rightToLeft;
    bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& piece, std::ostream* out) {
    *out << "{" << piece.start << ", " << piece.length << (piece.rightToLeft ? ", RTL}" : ", LTR}");
}

std::vector<Piece> Runs(std::u16string_view text) {
    std::vector<Piece> runs;
    for (const BidiRun& run : vcl::VisualRuns(text)) {
        runs.push_back({run.start, run.length, run.rightToLeft});
    }
    return runs;
}

struct RunsCase {
    const char* name;
    std::u16string text;
    std::vector<Piece> runs;  // from left to right
};

class VisualRunsTest : public testing::TestWithParam<RunsCase> {};

// The runs in the order they stand on a line that reads from left to right.
TEST_P(VisualRunsTest, StandInVisualOrder) {
    EXPECT_EQ(Runs(GetParam().text), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VisualRunsTest,
    testing::Values(RunsCase{"Empty", u"", {}}, RunsCase{"Latin", u"PATH=/usr", {{0, 9, false}}},
                    // Hebrew alone reads right to left, as one run.
                    RunsCase{"Hebrew", u"\u05D0\u05D1\u05D2", {{0, 3, true}}},
                    // Latin, then Hebrew: the Hebrew run stands to the right.
                    RunsCase{"LatinThenHebrew", u"ab \u05D0\u05D1", {{0, 3, false}, {3, 2, true}}},
                    // Digits within Hebrew keep their own order, between the Hebrew on either
                    // side (with the blanks next to it), which swap places on the line.
                    RunsCase{"DigitsWithinHebrew",
                             u"\u05D0 12 \u05D1",
                             {{4, 2, true}, {2, 2, false}, {0, 2, true}}},
                    // A right-to-left override turns Latin letters around.
                    RunsCase{"Override", u"\u202Eabc", {{0, 4, true}}}),
    [](const testing::TestParamInfo<RunsCase>& info) { return info.param.name; });

// A long line is ordered over all of it: its last letters come first from the left when it
// reads from right to left.
TEST(VisualRunsLongTextTest, OrdersTheWholeText) {
    const std::u16string text = std::u16string(1500, u'\u05D0') + u"\u05D1\u05D2\u05D3";
    EXPECT_EQ(Runs(text), (std::vector<Piece>{{0, 1503, true}}));
}

}  // namespace
