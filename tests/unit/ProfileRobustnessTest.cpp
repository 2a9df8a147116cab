// Files this program never wrote: binary data, NUL bytes, huge files and lines of any length.
// Reads give defaults for what they cannot find; writes keep every byte they do not own; and
// the work stays linear, so none of these large inputs takes long.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "ProfileTestSupport.h"
#include "vcl/PrivateProfile.h"

namespace {

namespace fs = std::filesystem;
using tarvik_test::ReadBytes;

constexpr std::size_t kMiB = 1024 * 1024;

std::string RandomBytes(std::size_t size) {
    std::mt19937_64 random(20240601);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

std::string Repeated(std::string_view piece, std::size_t size) {
    std::string bytes;
    bytes.reserve(size + piece.size());
    while (bytes.size() < size) {
        bytes.append(piece);
    }
    return bytes;
}

struct JunkCase {
    const char* name;
    std::function<std::string()> make;
};

class JunkFileTest : public testing::TestWithParam<JunkCase> {
protected:
    std::string Read(std::string_view section, std::string_view key) const {
        return tarvik_test::ReadProfile(file_, section, key, "(default)");
    }

    tarvik_test::TempFolder folder_;
    fs::path file_ = folder_ / "Tarvik.ini";
};

// No read finds [Tarvik]; a write then adds it without touching a byte of what was there, and
// the value reads back.
TEST_P(JunkFileTest, ReadsDefaultsAndWritesAroundTheJunk) {
    const std::string junk = GetParam().make();
    tarvik_test::WriteBytes(file_, junk);
    EXPECT_EQ(Read("Tarvik", "Left"), "(default)");
    ASSERT_TRUE(tarvik_test::WriteProfile("Tarvik", "Left", "20", file_.string()));
    EXPECT_EQ(Read("Tarvik", "Left"), "20");
    const std::string after = ReadBytes(file_);
    ASSERT_GE(after.size(), junk.size());
    EXPECT_TRUE(after.starts_with(junk)) << "the junk is kept byte for byte";
    EXPECT_LE(after.size() - junk.size(), std::string_view("\r\n[Tarvik]\r\nLeft=20\r\n").size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, JunkFileTest,
    testing::Values(JunkCase{"Random50MiB", [] { return RandomBytes(50 * kMiB); }},
                    JunkCase{"OneLine50MiB", [] { return "x=" + std::string(50 * kMiB, 'v'); }},
                    JunkCase{"Nuls", [] { return std::string(kMiB, '\0'); }},
                    JunkCase{"NulBetweenBytes",
                             [] { return Repeated(std::string("[\0T]\0=\0", 7), kMiB); }},
                    JunkCase{"OnlyCarriageReturns", [] { return std::string(20 * kMiB, '\r'); }},
                    JunkCase{"OnlyLineFeeds", [] { return std::string(20 * kMiB, '\n'); }},
                    JunkCase{"OpenBrackets", [] { return std::string(20 * kMiB, '['); }},
                    JunkCase{"Equals", [] { return std::string(20 * kMiB, '='); }},
                    JunkCase{"ManySections", [] { return Repeated("[S]\r\n", 20 * kMiB); }},
                    JunkCase{"ManyHeadersWithoutEnd", [] { return Repeated("[S", 20 * kMiB); }},
                    JunkCase{"ManyKeys", [] { return Repeated("[Other]\nLeft=1\n", 20 * kMiB); }},
                    JunkCase{"ByteOrderMarkOnly", [] { return std::string("\xEF\xBB\xBF"); }},
                    JunkCase{"NoFinalLineEnd", [] { return std::string("[A]\r\nx=1"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
