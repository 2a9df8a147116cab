// Compares the profile layer with the Windows profile functions themselves: Wine runs a small
// probe (ini/WineProfileProbe.c, built with MinGW-w64) that calls GetPrivateProfileStringA and
// WritePrivateProfileStringA. One Wine session answers every question of this program, since
// starting Wine costs seconds.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "ProfileTestSupport.h"
#include "vcl/PrivateProfile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tarvik_test::ReadBytes;

std::string Hex(std::string_view bytes) {
    if (bytes.empty()) {
        return ".";  // the probe's mark for an empty field
    }
    std::string hex;
    for (const unsigned char c : bytes) {
        constexpr char kDigits[] = "0123456789abcdef";
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 15]);
    }
    return hex;
}

std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Wine's drive Z: is the root of the file system.
std::string WindowsPath(const fs::path& path) {
    std::string windows = "Z:" + path.string();
    std::ranges::replace(windows, '/', '\\');
    return windows;
}

int Run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The questions for Wine, run in one session, and Wine's answers, by question number.
class WineSession {
public:
    std::size_t Read(const fs::path& file, std::string_view section, std::string_view key,
                     std::string_view def) {
        return Add("R\t" + Hex(WindowsPath(file)) + "\t" + Hex(section) + "\t" + Hex(key) + "\t" +
                   Hex(def) + "\t" + Hex("1024"));
    }
    std::size_t Write(const fs::path& file, std::string_view section, std::string_view key,
                      std::string_view value) {
        return Add("W\t" + Hex(WindowsPath(file)) + "\t" + Hex(section) + "\t" + Hex(key) + "\t" +
                   Hex(value));
    }

    // Runs every question in a private Wine prefix; false when Wine does not answer them all.
    bool Run(const fs::path& folder) {
        const fs::path commands = folder / "commands.txt";
        const fs::path results = folder / "results.txt";
        tarvik_test::WriteBytes(commands, commands_);
        const std::vector<std::string> env = {
            "HOME=" + folder.string(),
            "WINEPREFIX=" + (folder / "prefix").string(),
            "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml=",
            "LANG=C.UTF-8",
            std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
        const int status = ::Run(
            {TARVIK_WINE64, TARVIK_WINE_PROBE, WindowsPath(commands), WindowsPath(results)}, env);
        ::Run({TARVIK_WINESERVER, "-k"}, env);  // no server lingers after the test
        if (status != 0 || !fs::exists(results)) {
            return false;
        }
        std::istringstream lines(ReadBytes(results));
        for (std::string line; std::getline(lines, line);) {
            answers_.push_back(line);
        }
        return answers_.size() == count_;
    }

    // A read's answer: the bytes the buffer got, over the length the function returned.
    std::string Value(std::size_t question) const {
        const std::string& answer = answers_.at(question);
        const std::size_t tab = answer.find('\t');
        return FromHex(tab == std::string::npos ? "" : answer.substr(tab + 1));
    }
    // A write's answer: true when the function reported success.
    bool Succeeded(std::size_t question) const { return answers_.at(question) == "1"; }

private:
    std::size_t Add(const std::string& line) {
        commands_ += line + "\n";
        return count_++;
    }

    std::string commands_;
    std::size_t count_ = 0;
    std::vector<std::string> answers_;
};

struct ReadQuestion {
    std::string where;
    std::size_t question;
    std::string expected;
};

struct WriteQuestions {
    tarvik_test::WriteCase c;
    fs::path wineFile;                    // written by Wine
    std::vector<std::size_t> writes;      // Wine's answers to its writes
    std::vector<ReadQuestion> wineReads;  // Wine reading the file this layer wrote
};

class WineProfileTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<tarvik_test::TempFolder>();
        AskReadGoldens();
        AskWriteGoldens();
        ranWine_ = session_.Run(folder_->Path());
    }
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override { ASSERT_TRUE(ranWine_) << "Wine did not run the probe"; }

    static void AskReadGoldens() {
        for (const tarvik_test::ReadCase& c : tarvik_test::ReadCases()) {
            const fs::path file = Copy(c.file, "read-" + c.name + ".ini");
            for (const tarvik_test::ReadRow& row : c.rows) {
                reads_.push_back({c.name + ".expected:" + std::to_string(row.line),
                                  session_.Read(file, row.section, row.key, row.def),
                                  row.wine.value_or(row.expected)});
            }
        }
    }

    static void AskWriteGoldens() {
        for (const tarvik_test::WriteCase& c : tarvik_test::WriteCases()) {
            WriteQuestions q{c, folder_->Path() / ("wine-" + c.name + ".ini"), {}, {}};
            if (c.input) {
                fs::copy_file(*c.input, q.wineFile);
            }
            const fs::path ours = Copy(c.expected, "ours-" + c.name + ".ini");
            for (const tarvik_test::WriteOp& op : c.ops) {
                if (op.kind == 'W') {
                    q.writes.push_back(session_.Write(q.wineFile, op.section, op.key, op.value));
                } else if (op.kind == 'R') {
                    q.wineReads.push_back({c.name + ": [" + op.section + "] " + op.key,
                                           session_.Read(ours, op.section, op.key, "(default)"),
                                           op.value});
                }
            }
            writes_.push_back(std::move(q));
        }
    }

    static fs::path Copy(const fs::path& from, const std::string& name) {
        const fs::path to = folder_->Path() / name;
        fs::copy_file(from, to);
        return to;
    }

    static inline std::unique_ptr<tarvik_test::TempFolder> folder_;
    static inline WineSession session_;
    static inline bool ranWine_ = false;
    static inline std::vector<ReadQuestion> reads_;
    static inline std::vector<WriteQuestions> writes_;
};

// The read goldens hold this layer's answers; where Wine answers otherwise, they say so.
TEST_F(WineProfileTest, WineReadsTheReadGoldensAsRecorded) {
    for (const ReadQuestion& read : reads_) {
        SCOPED_TRACE(read.where);
        EXPECT_EQ(session_.Value(read.question), read.expected);
    }
}

TEST_F(WineProfileTest, WineReadsWhatThisLayerWrote) {
    for (const WriteQuestions& q : writes_) {
        for (const ReadQuestion& read : q.wineReads) {
            SCOPED_TRACE(read.where);
            EXPECT_EQ(session_.Value(read.question), read.expected);
        }
    }
}

// Wine rewrites the whole file in a form of its own (recorded in the .wine files); what matters
// is that every value reads back the same here.
TEST_F(WineProfileTest, ThisLayerReadsWhatWineWrote) {
    for (const WriteQuestions& q : writes_) {
        SCOPED_TRACE(q.c.name);
        for (const std::size_t write : q.writes) {
            EXPECT_TRUE(session_.Succeeded(write));
        }
        for (const tarvik_test::WriteOp& op : q.c.ops) {
            if (op.kind == 'R') {
                SCOPED_TRACE("[" + op.section + "] " + op.key);
                EXPECT_EQ(tarvik_test::ReadProfile(q.wineFile, op.section, op.key, "(default)"),
                          op.value);
            }
        }
        const std::string wrote = fs::exists(q.wineFile) ? ReadBytes(q.wineFile) : "";
        if (std::getenv("TARVIK_UPDATE_GOLDEN") != nullptr) {
            tarvik_test::WriteBytes(q.c.wineExpected, wrote);
        }
        ASSERT_TRUE(fs::exists(q.c.wineExpected)) << q.c.wineExpected;
        EXPECT_EQ(wrote, ReadBytes(q.c.wineExpected));
    }
}

}  // namespace
