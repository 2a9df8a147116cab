#pragma once

#include <string_view>
#include <vector>

namespace vcl {

// A stretch of text that reads in one direction, as the Unicode bidirectional algorithm
// orders it: text[start, start + length).
struct BidiRun {
    int start = 0;
    int length = 0;
    bool rightToLeft = false;
};

// The runs of text in the order they stand from left to right, for a line whose base direction
// is left to right. Within a right-to-left run the characters read from right to left. Text
// that cannot be analysed (too long for ICU, no memory) is one left-to-right run.
std::vector<BidiRun> VisualRuns(std::u16string_view text);

}  // namespace vcl
