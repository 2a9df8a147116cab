#include "vcl/EnvironmentBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vcl::EnvironmentBlock;
using namespace std::string_literals;

std::vector<std::string> AsStrings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

std::vector<std::string> Visited(const char* block) {
    std::vector<std::string> strings;
    vcl::ForEachEnvironmentString(block, [&](std::string_view s) { strings.emplace_back(s); });
    return strings;
}

struct RawCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

class RawBlockTest : public testing::TestWithParam<RawCase> {};

TEST_P(RawBlockTest, ReadsStringsUpToTheFirstEmptyOne) {
    const EnvironmentBlock block(GetParam().bytes);
    EXPECT_EQ(AsStrings(block.Strings()), GetParam().expected);
    EXPECT_EQ(Visited(block.Data()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, RawBlockTest,
    testing::Values(RawCase{"Empty", ""s, {}}, RawCase{"FirstByteNul", "\0A=1\0\0"s, {}},
                    RawCase{"One", "A=1\0\0"s, {"A=1"}},
                    RawCase{"OrderKept", "Z=1\0A=2\0M=3\0\0"s, {"Z=1", "A=2", "M=3"}},
                    RawCase{"EmptyStringEnds", "A=1\0\0B=2\0\0"s, {"A=1"}},
                    RawCase{"MissingTerminator", "A=1"s, {"A=1"}},
                    RawCase{"MissingFinalNul", "A=1\0B=2\0"s, {"A=1", "B=2"}},
                    RawCase{"BytesKept", "=C:=C:\\\0\xff=\xfe \0\0"s, {"=C:=C:\\", "\xff=\xfe "}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FromStringsCase {
    const char* name;
    std::vector<std::string> strings;
    std::vector<std::string> expected;
};

class FromStringsTest : public testing::TestWithParam<FromStringsCase> {};

TEST_P(FromStringsTest, BehavesAsTheRawBlock) {
    const EnvironmentBlock block = EnvironmentBlock::FromStrings(GetParam().strings);
    EXPECT_EQ(AsStrings(block.Strings()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FromStringsTest,
    testing::Values(FromStringsCase{"None", {}, {}},
                    FromStringsCase{"OrderKept", {"B=2", "A=1", "b=3"}, {"B=2", "A=1", "b=3"}},
                    FromStringsCase{"EmptyStringEnds", {"A=1", "", "B=2"}, {"A=1"}},
                    FromStringsCase{"LeadingEmptyString", {"", "A=1"}, {}},
                    FromStringsCase{"NulSplits", {"A=1\0B=2"s, "C=3"}, {"A=1", "B=2", "C=3"}}),
    [](const auto& info) { return std::string(info.param.name); });

bool Holds(const EnvironmentBlock& block, std::string_view entry) {
    const auto strings = block.Strings();
    return std::find(strings.begin(), strings.end(), entry) != strings.end();
}

TEST(ProcessEnvironmentTest, SeesVariablesAsTheyAreNow) {
    constexpr const char* kVariable = "TARVIK_CORE_TEST_VARIABLE";
    ASSERT_EQ(setenv(kVariable, "x=y z", 1), 0);
    const EnvironmentBlock withVariable = EnvironmentBlock::FromProcess();
    const EnvironmentBlock fromSource = vcl::ProcessEnvironment()();
    ASSERT_EQ(unsetenv(kVariable), 0);
    const EnvironmentBlock withoutVariable = vcl::ProcessEnvironment()();

    EXPECT_TRUE(Holds(withVariable, "TARVIK_CORE_TEST_VARIABLE=x=y z"));
    EXPECT_TRUE(Holds(fromSource, "TARVIK_CORE_TEST_VARIABLE=x=y z"));
    EXPECT_FALSE(Holds(withoutVariable, "TARVIK_CORE_TEST_VARIABLE=x=y z"));
}

}  // namespace
