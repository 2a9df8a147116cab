// A write keeps the settings file the same file to everyone who uses it, whoever writes it: a
// file that a group shares keeps its owner, group and mode when another member saves it, and a
// file with a second hard link keeps both names on the new bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "ProfileTestSupport.h"
#include "vcl/PrivateProfile.h"

namespace {

namespace fs = std::filesystem;
using tarvik_test::User;

constexpr uid_t kOwner = 4321;
constexpr uid_t kMember = 1234;
constexpr gid_t kShared = 1234;  // the group the file and its folder belong to
constexpr unsigned kMode = 0664;

struct OwnershipCase {
    const char* name;
    std::optional<User> writer;  // none: root
    bool secondLink;
    bool inPlace;  // no new file can be the same file: the old one must be written over
};

void PrintTo(const OwnershipCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnershipTest : public testing::TestWithParam<OwnershipCase> {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "only root can hand files to other users";
        }
        // A folder the group may add files to, as a shared program folder is.
        fs::create_directory(folder_);
        fs::permissions(folder_.parent_path(), fs::perms::others_exec, fs::perm_options::add);
        ASSERT_EQ(::chown(folder_.c_str(), kOwner, kShared), 0);
        fs::permissions(folder_, static_cast<fs::perms>(0775));
        tarvik_test::WriteBytes(file_, "[Position]\r\nLeft=10\r\n");
        ASSERT_EQ(::chown(file_.c_str(), kOwner, kShared), 0);
        fs::permissions(file_, static_cast<fs::perms>(kMode));
    }

    tarvik_test::TempFolder temp_;
    fs::path folder_ = temp_ / "shared";
    fs::path file_ = folder_ / "Tarvik.ini";
    fs::path link_ = temp_ / "link.ini";
};

struct stat StatOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

TEST_P(OwnershipTest, WriteKeepsOwnerGroupModeAndLinks) {
    const OwnershipCase& c = GetParam();
    if (c.secondLink) {
        fs::create_hard_link(file_, link_);
    }
    const struct stat before = StatOf(file_);
    EXPECT_EQ(
        tarvik_test::InChild(
            c.writer,
            [&] { return tarvik_test::WriteProfile("Position", "Left", "20", file_.string()); }),
        true);
    const struct stat after = StatOf(file_);
    EXPECT_EQ(after.st_uid, kOwner);
    EXPECT_EQ(after.st_gid, kShared);
    EXPECT_EQ(after.st_mode & 07777, kMode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (c.inPlace) {
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(tarvik_test::ReadProfile(file_, "Position", "Left", ""), "20");
    if (c.secondLink) {
        EXPECT_EQ(tarvik_test::ReadProfile(link_, "Position", "Left", ""), "20");
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::set<std::string>{"Tarvik.ini"});
}

const User kOwnerInTheGroup{kOwner, kOwner, {kShared}};
const User kOwnerOutsideTheGroup{kOwner, kOwner, {}};
const User kGroupMember{kMember, kMember, {kShared}};

INSTANTIATE_TEST_SUITE_P(
    Writers, OwnershipTest,
    testing::Values(OwnershipCase{"Owner", kOwnerInTheGroup, false, false},
                    OwnershipCase{"Root", std::nullopt, false, false},
                    OwnershipCase{"GroupMember", kGroupMember, false, true},
                    // The owner may not give a file a group of which he is no member.
                    OwnershipCase{"OwnerOutsideTheGroup", kOwnerOutsideTheGroup, false, true},
                    OwnershipCase{"OwnerWithASecondLink", kOwnerInTheGroup, true, true},
                    OwnershipCase{"RootWithASecondLink", std::nullopt, true, true},
                    OwnershipCase{"GroupMemberWithASecondLink", kGroupMember, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
