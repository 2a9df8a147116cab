/*
 * Checks how an EnvironmentBlock splits NUL-separated bytes into strings, whether they come from a
 * raw buffer, a list of strings or the environment this process was started with. Table-driven
 * tests cover the first two. The process tests compare against a copy taken before main or, on
 * Linux, against /proc/self/environ. The exec tests spawn a separate probe program and read its
 * output through a pipe, since each case needs a process started with its own environment.
 */
#include "vcl/EnvironmentBlock.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using vcl::EnvironmentBlock;
using namespace std::string_literals;

// Copies the views into strings that own their bytes, so the result may outlive the block it was
// read from.
std::vector<std::string> AsStrings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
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
}

// The s suffix keeps embedded NULs and leaves out the literal's implicit closing one, so "A=1"s is
// three bytes with no terminator at all. In EmptyStringEnds the second NUL after A=1 forms an
// empty string, which ends the block, so B=2 is not read.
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

// A NUL inside an entry acts as a separator: "A=1\0B=2"s is one entry of seven bytes but comes
// back as two strings.
INSTANTIATE_TEST_SUITE_P(
    Blocks, FromStringsTest,
    testing::Values(FromStringsCase{"None", {}, {}},
                    FromStringsCase{"OrderKept", {"B=2", "A=1", "b=3"}, {"B=2", "A=1", "b=3"}},
                    FromStringsCase{"EmptyStringEnds", {"A=1", "", "B=2"}, {"A=1"}},
                    FromStringsCase{"LeadingEmptyString", {"", "A=1"}, {}},
                    FromStringsCase{"NulSplits", {"A=1\0B=2"s, "C=3"}, {"A=1", "B=2", "C=3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// environ as the process started, copied before main runs.
const std::vector<std::string> kEnvironAtStart = [] {
    std::vector<std::string> strings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        strings.emplace_back(*entry);
    }
    return strings;
}();

// Qt's platform plugins unset variables they consume; the block must still hold them, and a
// variable set later is not part of it.
TEST(ProcessEnvironmentTest, HoldsTheBlockAsTheProcessReceivedIt) {
    ASSERT_FALSE(kEnvironAtStart.empty()) << "the test needs a non-empty environment";
    const std::string first = kEnvironAtStart.front();
    const std::string name = first.substr(0, first.find('='));
    // Dropping an original variable and adding a new one makes the live environ differ from the
    // starting one both ways, so a block built from the live list would fail the comparisons
    // below.
    ASSERT_EQ(unsetenv(name.c_str()), 0);
    ASSERT_EQ(setenv("TARVIK_CORE_TEST_VARIABLE", "x=y z", 1), 0);

    EXPECT_EQ(AsStrings(EnvironmentBlock::FromProcess().Strings()), kEnvironAtStart);
    EXPECT_EQ(AsStrings(vcl::ProcessEnvironment()().Strings()), kEnvironAtStart);
    ASSERT_EQ(unsetenv("TARVIK_CORE_TEST_VARIABLE"), 0);
    // Puts the variable back for tests that run later in this process. The offset skips the name
    // and the equals sign: for "A=1" it is 2, which leaves "1".
    ASSERT_EQ(setenv(name.c_str(), first.c_str() + name.size() + 1, 1), 0);
}

#ifdef __linux__
// The strings are read where exec left them: the same bytes as the kernel shows, not a copy.
TEST(ProcessEnvironmentTest, ReadsTheStringsWhereExecLeftThem) {
    std::ifstream file("/proc/self/environ", std::ios::binary);
    const std::string environ_((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    // The length is passed because a view made from the bare literal would stop at its first NUL
    // and be empty.
    ASSERT_EQ(environ_.find(std::string_view("\0\0", 2)), std::string::npos)
        << "the test needs an environment without empty strings";
    const EnvironmentBlock block = EnvironmentBlock::FromProcess();
    EXPECT_EQ(block.Owner(), nullptr);
    const std::vector<std::string_view> strings = block.Strings();
    ASSERT_FALSE(strings.empty());
    std::string joined;
    for (std::string_view s : strings) {
        // The size of joined, NULs included, is the offset of the next string from the first: 0 at
        // the start, then 4 after "A=1".
        EXPECT_EQ(s.data(), strings.front().data() + joined.size()) << "one after another";
        joined.append(s).push_back('\0');
    }
    EXPECT_EQ(joined, environ_);
    EXPECT_EQ(EnvironmentBlock::FromProcess().Strings().front().data(), strings.front().data());
}
#endif

// A block's strings stay readable for whoever holds its owner.
TEST(EnvironmentBlockTest, OwnerKeepsTheStringsAfterTheBlock) {
    std::shared_ptr<const void> owner;
    std::vector<std::string_view> strings;
    {
        const EnvironmentBlock block = EnvironmentBlock::FromStrings({"A=1", "B=2"});
        owner = block.Owner();
        strings = block.Strings();
    }
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(AsStrings(strings), (std::vector<std::string>{"A=1", "B=2"}));
}

// What the probe reads when exec hands it strings, empty ones among them, as lines.
std::string ProbeWith(std::vector<std::string> strings) {
    // These pointers lead into the strings themselves, so the vector must not grow or change until
    // posix_spawn has returned. The list ends with a null pointer, which is all that remains when
    // there are no strings.
    std::vector<char*> envp;
    for (std::string& s : strings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        return "pipe failed";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char probe[] = TARVIK_ENVIRONMENT_PROBE;
    char* argv[] = {probe, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading, or read would never report end of
    // file. Reading comes before waitpid so that a child with more output than the pipe holds
    // cannot block forever.
    close(out[1]);
    std::string printed;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    // The order matters: pid is only meaningful if the spawn succeeded. A non-zero status covers
    // both an error exit and death by a signal. The failure texts lack a final newline, so they
    // match no expected output.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || status != 0) {
        return "the probe failed";
    }
    return printed;
}

struct ExecCase {
    const char* name;
    std::vector<std::string> strings;
    std::string expected;
};

class ExecEnvironmentTest : public testing::TestWithParam<ExecCase> {};

// exec takes an array of strings: an empty one among them holds no variable and ends nothing.
TEST_P(ExecEnvironmentTest, EveryVariableExecHandsOverIsRead) {
    EXPECT_EQ(ProbeWith(GetParam().strings), GetParam().expected);
}

// Unlike in a raw block, an empty string is skipped here: {"A=1", "", "B=2"} still prints both
// variables.
INSTANTIATE_TEST_SUITE_P(
    Strings, ExecEnvironmentTest,
    testing::Values(ExecCase{"Plain", {"A=1", "B=2"}, "A=1\nB=2\n"},
                    ExecCase{"EmptyBetween", {"A=1", "", "B=2"}, "A=1\nB=2\n"},
                    ExecCase{"EmptyFirst", {"", "A=1"}, "A=1\n"},
                    ExecCase{"EmptiesInARow", {"A=1", "", "", "B=2", ""}, "A=1\nB=2\n"},
                    ExecCase{"OnlyEmpty", {""}, ""}, ExecCase{"None", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
