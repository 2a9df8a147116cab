// Processes that use one profile file at the same time: a read or a write waits for a write under
// way in another process, writers side by side lose none of each other's keys, and a process
// that holds the file's lock, hung or at work on the file, stops nobody for more than a short
// wait: one for all the reads of a load, one for all the writes of a save.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ProfileTestSupport.h"
#include "vcl/Exception.h"
#include "vcl/IniFiles.h"
#include "vcl/PrivateProfile.h"

namespace {

namespace fs = std::filesystem;
using tarvik_test::ReadBytes;
using tarvik_test::WriteBytes;

constexpr std::string_view kSettings = "[Position]\r\nLeft=10\r\n";

std::string Read(const fs::path& file, std::string_view section, std::string_view key) {
    return tarvik_test::ReadProfile(file, section, key, "(default)");
}

bool Write(const fs::path& file, std::string_view section, std::string_view key,
           std::string_view value) {
    return tarvik_test::WriteProfile(section, key, value, file.string());
}

// Writes bytes over the start of the file fd and cuts it there, as a rewrite in place does.
void Overwrite(int fd, std::string_view bytes) {
    if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        ::_exit(3);
    }
}

// Runs body in a child process; Wait() tells whether it returned true.
class Child {
public:
    explicit Child(const std::function<bool()>& body) : pid_(::fork()) {
        if (pid_ == 0) {
            ::_exit(body() ? 0 : 1);
        }
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Whether the process still runs; one that ended is left for Wait().
    bool Running() const {
        siginfo_t info{};
        return pid_ > 0 && ::waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }

    bool Wait() {
        int status = 0;
        const bool waited = pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_;
};

// A pipe that one side waits on until the other opens it: children wait for their parent, so
// that they all start at once, or a parent for its child. Either side may wait, once.
class Gate {
public:
    Gate() {
        if (::pipe(ends_) != 0) {
            throw std::runtime_error("no pipe");
        }
    }
    ~Gate() {
        Open();
        ::close(ends_[0]);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // Returns once every other process that holds the gate has opened it or ended.
    void Wait() {
        Open();
        char c;
        while (::read(ends_[0], &c, 1) < 0 && errno == EINTR) {
        }
    }
    void Open() {
        if (ends_[1] >= 0) {
            ::close(ends_[1]);
            ends_[1] = -1;
        }
    }

private:
    int ends_[2] = {-1, -1};
};

// Another process that holds the file's exclusive lock, as a writer under way does: begin runs
// there with the locked descriptor before the constructor returns, then finish, and the lock
// goes when finish returns or the process is killed.
class LockHolder {
public:
    using Step = std::function<void(int fd)>;

    LockHolder(const fs::path& file, const Step& begin, const Step& finish)
        : child_([&] {
              const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
              if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
                  return false;
              }
              begin(fd);
              begun_.Open();
              finish(fd);
              return true;
          }) {
        begun_.Wait();
    }

    // Waits for finish to end; true when it ran through.
    bool Finish() { return child_.Wait(); }
    // Whether finish still runs: the lock is still held.
    bool Holding() const { return child_.Running(); }

private:
    Gate begun_;
    Child child_;
};

// Opens the file at path and takes its exclusive lock, waiting for it, again when a rename put a
// new file there meanwhile; the locked descriptor, or -1.
int LockCurrentFile(const fs::path& path) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct stat locked {};
        struct stat now {};
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &locked) != 0 ||
            ::stat(path.c_str(), &now) != 0) {
            return -1;
        }
        if (now.st_ino == locked.st_ino) {
            return fd;
        }
        ::close(fd);
    }
}

// One byte at a time through a pipe: one process tells another that a step is done.
class Signal {
public:
    Signal() {
        if (::pipe(ends_) != 0) {
            throw std::runtime_error("no pipe");
        }
    }
    ~Signal() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void Send() {
        const char c = 0;
        while (::write(ends_[1], &c, 1) < 0 && errno == EINTR) {
        }
    }
    // Waits for the next byte; false when none can come.
    bool Receive() {
        char c;
        ssize_t n;
        while ((n = ::read(ends_[0], &c, 1)) < 0 && errno == EINTR) {
        }
        return n == 1;
    }

private:
    int ends_[2] = {-1, -1};
};

class ProfileLockTest : public testing::Test {
protected:
    tarvik_test::TempFolder folder_;
    fs::path file_ = folder_ / "Tarvik.ini";
};

TEST_F(ProfileLockTest, ReadWaitsForAWriteUnderWay) {
    WriteBytes(file_, kSettings);
    LockHolder writer(
        file_, [](int fd) { Overwrite(fd, "[Position]\r\nLe"); },
        [](int fd) {
            ::usleep(300'000);
            Overwrite(fd, "[Position]\r\nLeft=30\r\n");
        });
    EXPECT_EQ(Read(file_, "Position", "Left"), "30");
    EXPECT_TRUE(writer.Finish());
}

TEST_F(ProfileLockTest, WriteWaitsForAWriteUnderWayAndKeepsWhatItWrote) {
    WriteBytes(file_, kSettings);
    LockHolder writer(
        file_, [](int) {},
        [](int fd) {
            ::usleep(300'000);
            Overwrite(fd, "[Position]\r\nLeft=10\r\n[Options]\r\nToolbar=1\r\n");
        });
    EXPECT_TRUE(Write(file_, "Position", "Top", "5"));
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(Read(file_, "Options", "Toolbar"), "1");
    EXPECT_EQ(Read(file_, "Position", "Top"), "5");
    EXPECT_EQ(Read(file_, "Position", "Left"), "10");
}

// A process that stops for good while it holds the lock: a write is refused in the end, and the
// file stays as it is; a read gives up too, as if the file were not there.
TEST_F(ProfileLockTest, HungLockHolderRefusesTheWriteAndTheReadGetsTheDefault) {
    WriteBytes(file_, kSettings);
    LockHolder hung(
        file_, [](int) {}, [](int) { ::pause(); });
    EXPECT_FALSE(Write(file_, "Position", "Left", "20"));
    EXPECT_EQ(ReadBytes(file_), kSettings);
    EXPECT_EQ(Read(file_, "Position", "Left"), "(default)");
}

// The longest any case here lets a holder keep the lock: far beyond the short waits, so that a
// call still waiting when the holder lets go is one that waited too long.
constexpr useconds_t kLongHold = 15'000'000;

// A holder that rewrites the file in place every 50 ms, on and on, never letting the lock go:
// neither a read nor a write waits for it to finish.
TEST_F(ProfileLockTest, HolderThatKeepsChangingTheFileStopsNoOneForLong) {
    WriteBytes(file_, kSettings);
    LockHolder busy(
        file_, [](int) {},
        [](int fd) {
            for (useconds_t held = 0; held < kLongHold; held += 50'000) {
                Overwrite(fd, "[Position]\r\nLeft=" + std::to_string(held) + "\r\n");
                ::usleep(50'000);
            }
        });
    EXPECT_EQ(Read(file_, "Position", "Left"), "(default)");
    EXPECT_TRUE(busy.Holding()) << "the read waited until the holder let go";
    EXPECT_FALSE(Write(file_, "Position", "Top", "5"));
    EXPECT_TRUE(busy.Holding()) << "the write waited until the holder let go";
}

// The thirteen values a load reads, through one TIniFile, while another process holds the lock:
// one short wait in all, then every value is its default, long before the holder lets go.
TEST_F(ProfileLockTest, LoadWaitsOnceForAllItsValues) {
    WriteBytes(file_,
               "[Position]\r\nLeft=1\r\nTop=2\r\nWidth=3\r\nHeight=4\r\nColSplit=5\r\n"
               "[Font]\r\nName=Face\r\nSize=6\r\nColor=7\r\nBold=1\r\nItalic=1\r\n"
               "[Options]\r\nToolbar=0\r\nHints=0\r\nSorted=0\r\n");
    LockHolder holder(
        file_, [](int) {}, [](int) { ::usleep(kLongHold / 2); });
    const vcl::TIniFile ini(file_.string());
    std::string values;
    for (const char* key : {"Left", "Top", "Width", "Height", "ColSplit"}) {
        values += std::to_string(ini.ReadInteger("Position", key, -1)) + " ";
    }
    values += ini.ReadString("Font", "Name", "none") + " ";
    for (const char* key : {"Size", "Color"}) {
        values += std::to_string(ini.ReadInteger("Font", key, -1)) + " ";
    }
    for (const auto& [section, key] : {std::pair{"Font", "Bold"},
                                       {"Font", "Italic"},
                                       {"Options", "Toolbar"},
                                       {"Options", "Hints"},
                                       {"Options", "Sorted"}}) {
        values += ini.ReadBool(section, key, true) ? "1 " : "0 ";
    }
    EXPECT_EQ(values, "-1 -1 -1 -1 -1 none -1 -1 1 1 1 1 1 ");
    EXPECT_TRUE(holder.Holding()) << "the reads waited until the holder let go";
}

// Before each write of a save, another process takes the lock and keeps it for 1.5 s, so that
// every write waits for it: the save's writes share one wait, and the save is refused once they
// have used it up, however many values remain.
TEST_F(ProfileLockTest, SaveWaitsOnceForAllItsValues) {
    constexpr int kValues = 13;
    WriteBytes(file_, kSettings);
    Signal lockWanted;
    Signal lockTaken;
    Child holder([&] {
        while (lockWanted.Receive()) {
            const int fd = LockCurrentFile(file_);
            if (fd < 0) {
                return false;
            }
            lockTaken.Send();
            ::usleep(1'500'000);
            ::close(fd);
        }
        return true;
    });
    vcl::TIniFile ini(file_.string());
    int written = 0;
    try {
        for (; written < kValues; ++written) {
            lockWanted.Send();
            ASSERT_TRUE(lockTaken.Receive());
            ini.WriteInteger("Position", std::string("V").append(std::to_string(written)), written);
        }
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.what(), "Unable to write to " + file_.string());
    }
    EXPECT_LT(written, kValues) << "every write waited for the holder and went through";
}

struct FolderCase {
    const char* name;
    bool immutable;  // the folder takes no new file: each write goes in place
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class ConcurrentWriteTest : public ProfileLockTest,
                            public testing::WithParamInterface<FolderCase> {};

std::string Section(int writer) {
    return writer % 2 == 0 ? "Position" : "Font";
}

std::string Key(int writer, int key) {
    return std::string("W").append(std::to_string(writer)).append("K").append(std::to_string(key));
}

// Writers in processes of their own write their keys, one call each, all at the same time and
// two to a section, several rounds; a reader reads meanwhile. Every key holds its writer's last
// value in the end, and the reader always finds the line at the end of the file.
TEST_P(ConcurrentWriteTest, EveryWriterKeepsEveryKey) {
    constexpr int kWriters = 4;
    constexpr int kKeys = 10;
    constexpr int kRounds = 3;
    constexpr int kReads = 200;
    WriteBytes(file_, "[Last]\r\nLine=here\r\n");
    if (GetParam().immutable && !tarvik_test::SetImmutable(folder_.Path(), true)) {
        GTEST_SKIP() << "this file system or process cannot set the immutable flag";
    }
    Gate start;
    std::vector<std::unique_ptr<Child>> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<Child>([&, w] {
            start.Wait();
            for (int round = 0; round < kRounds; ++round) {
                for (int k = 0; k < kKeys; ++k) {
                    if (!Write(file_, Section(w), Key(w, k), "round" + std::to_string(round))) {
                        return false;
                    }
                }
            }
            return true;
        }));
    }
    Child reader([&] {
        start.Wait();
        for (int i = 0; i < kReads; ++i) {
            if (Read(file_, "Last", "Line") != "here") {
                return false;
            }
        }
        return true;
    });
    start.Open();
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_TRUE(writers[w]->Wait()) << "writer " << w << " was refused";
    }
    EXPECT_TRUE(reader.Wait()) << "a read found the file torn";
    tarvik_test::SetImmutable(folder_.Path(), false);
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeys; ++k) {
            EXPECT_EQ(Read(file_, Section(w), Key(w, k)), "round" + std::to_string(kRounds - 1))
                << Key(w, k);
        }
    }
    EXPECT_EQ(fs::directory_iterator(folder_.Path())->path().filename(), "Tarvik.ini");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Folders, ConcurrentWriteTest,
                         testing::Values(FolderCase{"TakesNewFiles", false},
                                         FolderCase{"TakesNoNewFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
