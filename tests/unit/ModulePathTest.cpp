/*
 * Checks vcl::ChangeFileExt against a table of paths, new extensions and expected results, and
 * vcl::ModuleFileName against what the file system says about the running test program.
 */
#include "vcl/ModulePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct ExtCase {
    std::string path;
    std::string ext;
    std::string expected;
};

void PrintTo(const ExtCase& c, std::ostream* os) {
    *os << '"' << c.path << "\" + " << c.ext;
}

class ChangeFileExtTest : public testing::TestWithParam<ExtCase> {};

TEST_P(ChangeFileExtTest, ReplacesOnlyTheFileNamesExtension) {
    EXPECT_EQ(vcl::ChangeFileExt(GetParam().path, GetParam().ext), GetParam().expected);
}

// The extension runs from the last dot after the last slash: /x/a.tar.gz loses only .gz, while the
// dot in /home/a.b/Tarvik belongs to a folder, so .ini is appended. A leading dot counts too,
// which turns /x/.hidden into /x/.ini.
INSTANTIATE_TEST_SUITE_P(
    Paths, ChangeFileExtTest,
    testing::Values(ExtCase{"/opt/tarvik/Tarvik.exe", ".ini", "/opt/tarvik/Tarvik.ini"},
                    ExtCase{"/opt/tarvik/Tarvik", ".ini", "/opt/tarvik/Tarvik.ini"},
                    ExtCase{"/home/a.b/Tarvik", ".ini", "/home/a.b/Tarvik.ini"},
                    ExtCase{"/x/env.exe", ".ini", "/x/env.ini"},
                    ExtCase{"/x/a.tar.gz", ".ini", "/x/a.tar.ini"},
                    ExtCase{"/x/.hidden", ".ini", "/x/.ini"},
                    ExtCase{"/x/name.", ".ini", "/x/name.ini"}, ExtCase{"", ".ini", ".ini"},
                    ExtCase{"Tarvik.exe", ".ini", "Tarvik.ini"},
                    ExtCase{"/x.d/", ".ini", "/x.d/.ini"}, ExtCase{"/x/a.txt", "", "/x/a"}));

// Only a slash ends a folder name here, so in /x/a.b\c everything from the dot on is replaced.
INSTANTIATE_TEST_SUITE_P(BackslashIsAnOrdinaryByte, ChangeFileExtTest,
                         testing::Values(ExtCase{"/x/a.b\\c", ".ini", "/x/a.ini"},
                                         ExtCase{"C:name", ".ini", "C:name.ini"}));

TEST(ModuleFileNameTest, IsTheRealPathOfThisTestProgram) {
    const std::filesystem::path path = vcl::ModuleFileName();
    EXPECT_TRUE(path.is_absolute());
    // Must match the name the test executable is built under.
    EXPECT_EQ(path.filename(), "core_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::canonical(path), path);
}

}  // namespace
