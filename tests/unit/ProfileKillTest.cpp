// Kills a process in the middle of saving the settings, many times, at random moments: every
// time, the file that is left holds all thirteen values, whole, and none newer than the values
// written before it; and once one more save has run, nothing else is left beside the file.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ProfileTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The whole file, as a save leaves it: every line there, nothing torn, nothing else.
const std::regex kWholeFile(
    "\\[Position\\]\r\nLeft=(\\d+)\r\nTop=(\\d+)\r\nWidth=(\\d+)\r\nHeight=(\\d+)\r\n"
    "ColSplit=(\\d+)\r\n\\[Font\\]\r\nName=Font (\\d+)\r\nSize=(\\d+)\r\nColor=(\\d+)\r\n"
    "Bold=[01]\r\nItalic=[01]\r\n\\[Options\\]\r\nToolbar=[01]\r\nHints=[01]\r\n"
    "Sorted=[01]\r\n");

// The rounds that the numbers of a whole file come from, in the order a save writes them; empty
// when the file is not whole.
std::vector<int> Rounds(const std::string& bytes) {
    std::smatch match;
    std::vector<int> rounds;
    if (std::regex_match(bytes, match, kWholeFile)) {
        for (std::size_t i = 1; i < match.size(); ++i) {
            rounds.push_back(std::stoi(match[i].str()));
        }
    }
    return rounds;
}

pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(ProfileKillTest, FileStaysWholeWhenTheSavingProcessIsKilled) {
    constexpr int kKills = 150;
    const tarvik_test::TempFolder folder;
    const std::string file = (folder / "Tarvik.ini").string();
    const std::string driver = TARVIK_SAVE_LOOP;
    const int status = Wait(Start({driver, file, "1"}));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first save did not run";

    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40'000);
    int killedMidway = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = Start({driver, file});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(pid, SIGKILL);
        Wait(pid);

        const std::string bytes = tarvik_test::ReadBytes(file);
        const std::vector<int> rounds = Rounds(bytes);
        ASSERT_FALSE(rounds.empty()) << "after kill " << kill << " the file is not whole:\n"
                                     << bytes;
        // Each save goes on from the round in Left, so later keys never hold a newer round.
        ASSERT_TRUE(std::ranges::is_sorted(rounds, std::greater<>()))
            << "after kill " << kill << ": " << testing::PrintToString(rounds);
        killedMidway += rounds.front() != rounds.back() ? 1 : 0;
    }
    const int saved = Rounds(tarvik_test::ReadBytes(file)).front();
    EXPECT_GT(saved, kKills / 2) << "the saves hardly ran before each kill";
    EXPECT_GT(killedMidway, kKills / 4) << "too few kills landed in the middle of a save";
    const std::size_t leftBehind = Entries(folder.Path()).size() - 1;
    std::cout << kKills << " kills, " << saved << " rounds begun, " << killedMidway
              << " kills in the middle of a round, " << leftBehind
              << " other files beside the settings file\n";

    const int last = Wait(Start({driver, file, "1"}));
    ASSERT_TRUE(WIFEXITED(last) && WEXITSTATUS(last) == 0) << "the last save did not run";
    EXPECT_FALSE(Rounds(tarvik_test::ReadBytes(file)).empty());
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"Tarvik.ini"})
        << "a killed save left a file that the next save kept";
}

}  // namespace
