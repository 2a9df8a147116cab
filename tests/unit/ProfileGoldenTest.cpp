/*
 * Checks the profile functions against golden files. Read cases look up each listed row in a file
 * and compare the values; write cases replay their steps in order on a file in a temporary folder,
 * then compare its bytes with the expected file. With TARVIK_UPDATE_GOLDEN set, write cases record
 * their result as the new expected file first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ProfileTestSupport.h"
#include "vcl/PrivateProfile.h"

namespace {

namespace fs = std::filesystem;
using tarvik_test::ReadBytes;

std::string Read(const tarvik_test::ReadRow& row, const fs::path& file) {
    return tarvik_test::ReadProfile(file, row.section, row.key, row.def);
}

// GoogleTest does not accept a dash in a test name, so a case named a-b runs as a_b.
std::string CaseName(const auto& info) {
    std::string name = info.param.name;
    std::ranges::replace(name, '-', '_');
    return name;
}

class ReadGoldenTest : public testing::TestWithParam<tarvik_test::ReadCase> {};

TEST_P(ReadGoldenTest, ReadsEveryListedValue) {
    for (const tarvik_test::ReadRow& row : GetParam().rows) {
        SCOPED_TRACE(GetParam().name + ".expected:" + std::to_string(row.line));
        EXPECT_EQ(Read(row, GetParam().file), row.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadGoldenTest, testing::ValuesIn(tarvik_test::ReadCases()),
                         [](const auto& info) { return CaseName(info); });

class WriteGoldenTest : public testing::TestWithParam<tarvik_test::WriteCase> {
protected:
    tarvik_test::TempFolder folder_;
};

// Runs the case's steps on a copy of its input: writes succeed, refused writes change nothing,
// and the reads afterwards find what was written.
TEST_P(WriteGoldenTest, WritesTheExpectedBytes) {
    const tarvik_test::WriteCase& c = GetParam();
    const fs::path file = folder_ / "settings.ini";
    // A case without input starts with no file, so its first successful write has to create it.
    if (c.input) {
        fs::copy_file(*c.input, file);
    }
    for (const tarvik_test::WriteOp& op : c.ops) {
        SCOPED_TRACE(c.name + ": " + op.kind + " [" + op.section + "] " + op.key);
        if (op.kind == 'R') {
            EXPECT_EQ(Read({0, op.section, op.key, "(default)", op.value, {}}, file), op.value);
            continue;
        }
        const std::string before = fs::exists(file) ? ReadBytes(file) : "";
        const bool written = tarvik_test::WriteProfile(op.section, op.key, op.value, file.string());
        // Of the steps that reach this point, only 'W' may succeed; an 'X' must be refused and
        // leave the bytes unchanged.
        EXPECT_EQ(written, op.kind == 'W');
        if (op.kind == 'X') {
            EXPECT_EQ(fs::exists(file) ? ReadBytes(file) : "", before);
        }
    }
    // Any value turns this on, even an empty one. The copy comes before the comparison, which then
    // passes whatever was written.
    if (std::getenv("TARVIK_UPDATE_GOLDEN") != nullptr) {
        fs::copy_file(file, c.expected, fs::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(fs::exists(c.expected)) << c.expected;
    EXPECT_EQ(ReadBytes(file), ReadBytes(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Files, WriteGoldenTest, testing::ValuesIn(tarvik_test::WriteCases()),
                         [](const auto& info) { return CaseName(info); });

}  // namespace
