// How the profile functions treat the file itself: creation, permissions, links, refusals,
// full disks, and that nothing stays open between calls.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "ProfileTestSupport.h"
#include "vcl/PrivateProfile.h"

namespace {

namespace fs = std::filesystem;
using tarvik_test::InChild;
using tarvik_test::ReadBytes;
using tarvik_test::WriteBytes;

constexpr std::string_view kSettings = "[Position]\r\nLeft=10\r\n";

std::string Read(const fs::path& file, std::string_view section, std::string_view key) {
    return tarvik_test::ReadProfile(file, section, key, "(default)");
}

bool Write(const fs::path& file, std::string_view value = "20") {
    return tarvik_test::WriteProfile("Position", "Left", value, file.string());
}

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

ino_t Inode(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

unsigned Mode(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class ProfileFileTest : public testing::Test {
protected:
    // Every case leaves the settings file and nothing else: no temporary file stays behind.
    void ExpectOnlyTheSettingsFile() const {
        EXPECT_EQ(Entries(folder_.Path()), std::set<std::string>{"Tarvik.ini"});
    }

    tarvik_test::TempFolder folder_;
    fs::path file_ = folder_ / "Tarvik.ini";
};

TEST_F(ProfileFileTest, MissingFileReadsTheDefaultAndIsNotCreated) {
    EXPECT_EQ(Read(file_, "Position", "Left"), "(default)");
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

TEST_F(ProfileFileTest, WriteCreatesTheFileWithTheUmasksPermissions) {
    const mode_t saved = ::umask(027);
    const bool written = Write(file_);
    ::umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadBytes(file_), "[Position]\r\nLeft=20\r\n");
    EXPECT_EQ(Mode(file_), 0640u);
    ExpectOnlyTheSettingsFile();
}

TEST_F(ProfileFileTest, ReplacingKeepsThePermissions) {
    for (const unsigned mode : {0600u, 0664u, 0604u}) {
        WriteBytes(file_, kSettings);
        fs::permissions(file_, static_cast<fs::perms>(mode));
        ASSERT_TRUE(Write(file_));
        EXPECT_EQ(Mode(file_), mode);
        EXPECT_EQ(Read(file_, "Position", "Left"), "20");
    }
    ExpectOnlyTheSettingsFile();
}

TEST_F(ProfileFileTest, EachCallReadsTheFileAnew) {
    ASSERT_TRUE(Write(file_, "1"));
    WriteBytes(file_, "[Position]\r\nLeft=2\r\n");
    EXPECT_EQ(Read(file_, "Position", "Left"), "2");
    ASSERT_TRUE(tarvik_test::WriteProfile("Position", "Top", "3", file_.string()));
    EXPECT_EQ(ReadBytes(file_), "[Position]\r\nLeft=2\r\nTop=3\r\n");
}

TEST_F(ProfileFileTest, NoDescriptorStaysOpen) {
    const auto open = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto before = open();
    Write(file_);
    Read(file_, "Position", "Left");
    Write(folder_ / "missing" / "x.ini");
    Write(folder_.Path());
    EXPECT_EQ(open(), before);
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
};

class SymbolicLinkTest : public ProfileFileTest, public testing::WithParamInterface<LinkCase> {};

// The settings file is reached through "Tarvik.ini" in a folder of links; the real file lives in
// "real/" and is replaced there, while every link stays what it was.
TEST_P(SymbolicLinkTest, ReplacesTheFileTheLinkPointsTo) {
    fs::create_directories(folder_ / "real");
    fs::create_directories(folder_ / "links");
    const fs::path real = folder_ / "real" / "settings.ini";
    WriteBytes(real, kSettings);
    for (const auto& [link, target] : GetParam().links) {
        fs::create_symlink(target, folder_ / "links" / link);
    }
    const fs::path settings = folder_ / "links" / "Tarvik.ini";
    ASSERT_TRUE(Write(settings));
    for (const auto& [link, target] : GetParam().links) {
        EXPECT_TRUE(fs::is_symlink(folder_ / "links" / link));
        EXPECT_EQ(fs::read_symlink(folder_ / "links" / link), target);
    }
    EXPECT_EQ(Read(real, "Position", "Left"), "20");
    EXPECT_EQ(Entries(folder_ / "real"), std::set<std::string>{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Links, SymbolicLinkTest,
    testing::Values(LinkCase{"Relative", {{"Tarvik.ini", "../real/settings.ini"}}},
                    LinkCase{"Chain",
                             {{"Tarvik.ini", "step.ini"}, {"step.ini", "../real/settings.ini"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileFileTest, AbsoluteAndDanglingLinksStayLinks) {
    const fs::path absolute = folder_ / "absolute.ini";
    fs::create_symlink(file_, absolute);
    WriteBytes(file_, kSettings);
    ASSERT_TRUE(Write(absolute));
    EXPECT_TRUE(fs::is_symlink(absolute));
    EXPECT_EQ(Read(file_, "Position", "Left"), "20");

    const fs::path dangling = folder_ / "dangling.ini";
    fs::create_symlink("created.ini", dangling);
    ASSERT_TRUE(Write(dangling));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadBytes(folder_ / "created.ini"), "[Position]\r\nLeft=20\r\n");
}

TEST_F(ProfileFileTest, LinkLoopIsRefused) {
    fs::create_symlink("b.ini", folder_ / "a.ini");
    fs::create_symlink("a.ini", folder_ / "b.ini");
    EXPECT_FALSE(Write(folder_ / "a.ini"));
    EXPECT_EQ(Entries(folder_.Path()), (std::set<std::string>{"a.ini", "b.ini"}));
}

TEST_F(ProfileFileTest, DirectoryInTheFilesPlaceReadsDefaultsAndRefusesWrites) {
    fs::create_directory(file_);
    EXPECT_EQ(Read(file_, "Position", "Left"), "(default)");
    EXPECT_FALSE(Write(file_));
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_TRUE(fs::is_empty(file_));
    ExpectOnlyTheSettingsFile();
}

TEST_F(ProfileFileTest, FifoInTheFilesPlaceNeitherBlocksNorIsReplaced) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0644), 0);
    EXPECT_EQ(Read(file_, "Position", "Left"), "(default)");
    EXPECT_FALSE(Write(file_));
    EXPECT_TRUE(fs::is_fifo(file_));
}

// The immutable flag stops root too, so these refusals hold whoever runs the tests.
TEST_F(ProfileFileTest, ImmutableFileIsRefused) {
    WriteBytes(file_, kSettings);
    if (!tarvik_test::SetImmutable(file_, true)) {
        GTEST_SKIP() << "this file system or process cannot set the immutable flag";
    }
    EXPECT_FALSE(Write(file_));
    tarvik_test::SetImmutable(file_, false);
    EXPECT_EQ(ReadBytes(file_), kSettings);
    ExpectOnlyTheSettingsFile();
}

// A folder that takes no new file, holding a settings file that may be written: the file is
// rewritten in place, the same file with the same permissions, and grows and shrinks as its
// values do. Only a missing file is refused there.
TEST_F(ProfileFileTest, ImmutableFolderTakesTheWriteInPlace) {
    WriteBytes(file_, kSettings);
    fs::permissions(file_, static_cast<fs::perms>(0640));
    const ino_t inode = Inode(file_);
    if (!tarvik_test::SetImmutable(folder_.Path(), true)) {
        GTEST_SKIP() << "this file system or process cannot set the immutable flag";
    }
    EXPECT_TRUE(Write(file_, std::string(5000, 'x')));
    EXPECT_EQ(Read(file_, "Position", "Left").size(), 1023u);
    ASSERT_TRUE(Write(file_, "20"));
    EXPECT_TRUE(tarvik_test::WriteProfile("Options", "Sorted", "0", file_.string()));
    EXPECT_FALSE(Write(folder_ / "New.ini"));
    tarvik_test::SetImmutable(folder_.Path(), false);
    EXPECT_EQ(ReadBytes(file_), "[Position]\r\nLeft=20\r\n[Options]\r\nSorted=0\r\n");
    EXPECT_EQ(Inode(file_), inode);
    EXPECT_EQ(Mode(file_), 0640u);
    ExpectOnlyTheSettingsFile();
}

// A folder the user may change, holding a settings file the user may not write: renaming over
// the file would work, but the file's own permission says no.
TEST_F(ProfileFileTest, ReadOnlyFileInAWritableFolderIsRefused) {
    const fs::path shared = folder_ / "shared";
    fs::create_directory(shared);
    fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(shared, fs::perms::all);
    const fs::path file = shared / "Tarvik.ini";
    WriteBytes(file, kSettings);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(InChild(tarvik_test::kNobody, [&] { return Write(file); }), false);
    EXPECT_EQ(InChild(tarvik_test::kNobody, [&] { return Read(file, "Position", "Left") == "10"; }),
              true);
    EXPECT_EQ(ReadBytes(file), kSettings);
    EXPECT_EQ(Entries(shared), std::set<std::string>{"Tarvik.ini"});
}

// A settings file anyone may write, in a folder the user may not change: no new file can be
// made beside it, so it is rewritten in place, and only a missing file is refused.
TEST_F(ProfileFileTest, FolderWithoutWriteAccessTakesTheWriteInPlace) {
    WriteBytes(file_, kSettings);
    fs::permissions(file_, fs::perms::all);
    const ino_t inode = Inode(file_);
    fs::permissions(folder_.Path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() != 0) {
        fs::permissions(folder_.Path(), fs::perms::owner_write, fs::perm_options::remove);
    }
    EXPECT_EQ(InChild(tarvik_test::kNobody, [&] { return Write(file_); }), true);
    EXPECT_EQ(InChild(tarvik_test::kNobody, [&] { return Write(folder_ / "New.ini"); }), false);
    fs::permissions(folder_.Path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(file_), "[Position]\r\nLeft=20\r\n");
    EXPECT_EQ(Inode(file_), inode);
    EXPECT_EQ(Mode(file_), 0777u);
    ExpectOnlyTheSettingsFile();
}

// The disk fills up while a file in a folder that takes no new file grows: the refused write
// leaves the file as it was.
TEST_F(ProfileFileTest, FullDiskLeavesAFileRewrittenInPlaceAsItWas) {
    const std::string previous =
        std::string(kSettings) + "[Font]\r\nName=" + std::string(64 * 1024, 'n') + "\r\n";
    WriteBytes(file_, previous);
    if (!tarvik_test::SetImmutable(folder_.Path(), true)) {
        GTEST_SKIP() << "this file system or process cannot set the immutable flag";
    }
    const auto growUnderLimit = [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const auto size = static_cast<rlim_t>(previous.size());
        const rlimit limit{size, size};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && Write(file_, "1000000");
    };
    EXPECT_EQ(InChild(std::nullopt, growUnderLimit), false);
    tarvik_test::SetImmutable(folder_.Path(), false);
    EXPECT_EQ(ReadBytes(file_), previous);
    ExpectOnlyTheSettingsFile();
}

// Temporary files that killed saves left beside the settings file go with the next write;
// files that merely look alike stay.
TEST_F(ProfileFileTest, TemporariesOfKilledWritesGoWithTheNextWrite) {
    WriteBytes(file_, kSettings);
    const std::set<std::string> left = {".Tarvik.ini.1.tmp", ".Tarvik.ini.123456789.tmp"};
    const std::set<std::string> others = {
        ".Tarvik.ini.tmp",  ".Tarvik.ini..tmp", ".Tarvik.ini.12a.tmp", ".Tarvik.ini.5.tmp.bak",
        "Tarvik.ini.5.tmp", ".Other.ini.5.tmp", ".Tarvik.ini.5.6.tmp"};
    for (const std::string& name : left) {
        WriteBytes(folder_ / name, "[Position]\r\nLeft=");
    }
    for (const std::string& name : others) {
        WriteBytes(folder_ / name, "mine");
    }
    fs::create_directory(folder_ / ".Tarvik.ini.7.tmp");
    ASSERT_TRUE(Write(file_));
    std::set<std::string> expected = others;
    expected.insert({"Tarvik.ini", ".Tarvik.ini.7.tmp"});
    EXPECT_EQ(Entries(folder_.Path()), expected);
    EXPECT_EQ(Read(file_, "Position", "Left"), "20");
}

// The disk fills up in the middle of a save: here the file-size limit stops the write of the
// new file halfway, as a full disk would.
TEST_F(ProfileFileTest, FullDiskLeavesThePreviousFileWhole) {
    const std::string previous =
        std::string(kSettings) + "[Font]\r\nName=" + std::string(64 * 1024, 'n') + "\r\n";
    WriteBytes(file_, previous);
    const auto saveUnderLimit = [&] {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        const rlimit limit{16 * 1024, 16 * 1024};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && Write(file_);
    };
    EXPECT_EQ(InChild(std::nullopt, saveUnderLimit), false);
    EXPECT_EQ(ReadBytes(file_), previous);
    ExpectOnlyTheSettingsFile();
    ASSERT_TRUE(Write(file_)) << "without the limit the same save works";
    EXPECT_EQ(Read(file_, "Position", "Left"), "20");
}

}  // namespace
