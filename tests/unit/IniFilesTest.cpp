/*
 * Pins down how integers, truth values and strings are read from and written to an ini file, down
 * to the exact bytes. StrToIntDef is tested alone first, then ReadInteger, which accepts more
 * spellings because the value is trimmed and 0x is understood. The file-based tests share a
 * fixture that gives each test its own temporary folder, with a TIniFile on a path inside it. They
 * either write raw bytes and read them through that object, or write through it and inspect the
 * bytes.
 */
#include "vcl/IniFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>

#include "ProfileTestSupport.h"
#include "vcl/Exception.h"
#include "vcl/SysUtils.h"
#include "vcl/TFont.h"

namespace {

namespace fs = std::filesystem;
using tarvik_test::ReadBytes;
using tarvik_test::WriteBytes;

// A text and the integer it reads as; none: not an integer, so the default comes back.
struct IntegerCase {
    std::string text;
    std::optional<int> value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Two different defaults tell "read as the default" from "read as that number".
void ExpectIntegerRead(const IntegerCase& c, const std::function<int(int)>& read) {
    // With a value of 12 both rounds must give 12; with none, the rounds must give 7 and then -7.
    for (const int def : {7, -7}) {
        EXPECT_EQ(read(def), c.value.value_or(def)) << "default " << def;
    }
}

class StrToIntDefTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(StrToIntDefTest, ReadsDecimalOrDollarHexOrGivesTheDefault) {
    ExpectIntegerRead(GetParam(), [](int def) { return vcl::StrToIntDef(GetParam().text, def); });
}

// Hex digits are taken as a 32-bit pattern, so $FFFFFFFF is -1 and $80000008 is -2147483640, while
// $100000000 needs a 33rd bit and gives the default. Leading zeros do not count towards that
// limit. Decimal text must fit the signed range instead. Leading spaces are allowed, but not a
// trailing space or a leading tab, and a sign cannot be combined with the dollar.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntDefTest,
    testing::Values(
        IntegerCase{"0", 0}, IntegerCase{"12", 12}, IntegerCase{"+5", 5}, IntegerCase{"-5", -5},
        IntegerCase{"0012", 12}, IntegerCase{" 12", 12}, IntegerCase{"   -3", -3},
        IntegerCase{"2147483647", INT_MAX}, IntegerCase{"-2147483648", INT_MIN},
        IntegerCase{"$0C", 12}, IntegerCase{"$0c", 12}, IntegerCase{"$FFFFFFFF", -1},
        IntegerCase{"$80000008", vcl::clWindowText}, IntegerCase{"$7FFFFFFF", INT_MAX},
        IntegerCase{"$000000000C", 12}, IntegerCase{" $10", 16},
        // Not numbers: the default.
        IntegerCase{"", std::nullopt}, IntegerCase{" ", std::nullopt},
        IntegerCase{"12 ", std::nullopt}, IntegerCase{"\t12", std::nullopt},
        IntegerCase{"12abc", std::nullopt}, IntegerCase{"1e3", std::nullopt},
        IntegerCase{"+", std::nullopt}, IntegerCase{"-", std::nullopt},
        IntegerCase{"+-5", std::nullopt}, IntegerCase{"--5", std::nullopt},
        IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483649", std::nullopt},
        IntegerCase{"99999999999999999999999", std::nullopt}, IntegerCase{"$", std::nullopt},
        IntegerCase{"$G", std::nullopt}, IntegerCase{"$100000000", std::nullopt},
        IntegerCase{"-$5", std::nullopt}, IntegerCase{"+$5", std::nullopt},
        IntegerCase{"$-5", std::nullopt}, IntegerCase{"$+5", std::nullopt},
        IntegerCase{"$ 5", std::nullopt}, IntegerCase{"0x0C", std::nullopt},
        IntegerCase{"\xEF\xBC\x91", std::nullopt}));  // a full-width digit one

// The settings file as the tests hand it in: one folder of its own per test.
class IniFileTest : public testing::Test {
protected:
    void WriteFile(std::string_view bytes) { WriteBytes(file_, bytes); }
    std::string FileBytes() const { return ReadBytes(file_); }

    tarvik_test::TempFolder folder_;
    // Members are built in the order declared, so folder_ must stay before file_ and file_ before
    // ini_. Destruction runs the other way, so the folder goes last.
    fs::path file_ = folder_ / "Tarvik.ini";
    vcl::TIniFile ini_{file_.string()};
};

class ReadIntegerTest : public IniFileTest, public testing::WithParamInterface<IntegerCase> {};

// Text is judged after trimming, so "12 " reads as 12 here although StrToIntDef alone refuses it,
// and a pair of enclosing quotes is dropped too. The 0x prefix works like the dollar, with the
// same 32-bit wrap and no sign before or after it.
TEST_P(ReadIntegerTest, ReadsTheValueAfterTheProfileFunctionTrimmedIt) {
    WriteFile("[Font]\r\nSize=" + GetParam().text + "\r\n");
    ExpectIntegerRead(GetParam(), [&](int def) { return ini_.ReadInteger("Font", "Size", def); });
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReadIntegerTest,
    testing::Values(IntegerCase{"12", 12}, IntegerCase{"-20", -20}, IntegerCase{"0x0C", 12},
                    IntegerCase{"0X0c", 12}, IntegerCase{"$0C", 12},
                    IntegerCase{"0x80000008", vcl::clWindowText},
                    IntegerCase{"$80000008", vcl::clWindowText},
                    IntegerCase{"-2147483640", vcl::clWindowText}, IntegerCase{"0xFFFFFFFF", -1},
                    IntegerCase{"12 ", 12}, IntegerCase{" 12", 12}, IntegerCase{"\"12\"", 12},
                    IntegerCase{"0x", std::nullopt}, IntegerCase{"0X", std::nullopt},
                    IntegerCase{"-0x0C", std::nullopt}, IntegerCase{"+0x0C", std::nullopt},
                    IntegerCase{"0x0x5", std::nullopt}, IntegerCase{"0x-5", std::nullopt},
                    IntegerCase{"0x100000000", std::nullopt}, IntegerCase{"", std::nullopt},
                    IntegerCase{"yes", std::nullopt}, IntegerCase{"1 2", std::nullopt}));

// The default is checked first with no file at all, then with a section that lacks the key, then
// with a missing section. In the last case Top exists under Position, and its value 1 must not be
// found through Font.
TEST_F(IniFileTest, MissingFileSectionOrKeyReadsTheDefault) {
    EXPECT_EQ(ini_.ReadInteger("Position", "Left", 33), 33);
    EXPECT_EQ(ini_.ReadString("Font", "Name", "Arial"), "Arial");
    EXPECT_TRUE(ini_.ReadBool("Options", "Sorted", true));
    WriteFile("[Position]\r\nTop=1\r\n");
    EXPECT_EQ(ini_.ReadInteger("Position", "Left", 33), 33);
    EXPECT_EQ(ini_.ReadInteger("Font", "Top", 34), 34);
    EXPECT_FALSE(fs::exists(folder_ / "Other.ini"));
}

struct BoolCase {
    std::string text;
    std::optional<bool> value;  // none: the default
};

void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ReadBoolTest : public IniFileTest, public testing::WithParamInterface<BoolCase> {};

// The text follows the integer rules, so "-0" and "0x0" are false, while "true" and "yes" are not
// integers and give the default. Trying both defaults shows which of the two happened.
TEST_P(ReadBoolTest, AnyIntegerButZeroIsTrue) {
    WriteFile("[Options]\r\nSorted=" + GetParam().text + "\r\n");
    for (const bool def : {false, true}) {
        EXPECT_EQ(ini_.ReadBool("Options", "Sorted", def), GetParam().value.value_or(def))
            << "default " << def;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ReadBoolTest,
                         testing::Values(BoolCase{"1", true}, BoolCase{"2", true},
                                         BoolCase{"-1", true}, BoolCase{"0x10", true},
                                         BoolCase{"$1", true}, BoolCase{"0", false},
                                         BoolCase{"00", false}, BoolCase{"0x0", false},
                                         BoolCase{"-0", false}, BoolCase{"yes", std::nullopt},
                                         BoolCase{"true", std::nullopt}, BoolCase{"", std::nullopt},
                                         BoolCase{"0x", std::nullopt}));

struct WrittenInteger {
    int value;
    std::string text;
};

void PrintTo(const WrittenInteger& c, std::ostream* os) {
    *os << c.value;
}

class WriteIntegerTest : public IniFileTest, public testing::WithParamInterface<WrittenInteger> {};

// Checking the bytes as well as the value read back shows that colours are stored as signed
// decimal, not hex: clWindowText becomes -2147483640.
TEST_P(WriteIntegerTest, WritesPlainDecimal) {
    ini_.WriteInteger("Font", "Color", GetParam().value);
    EXPECT_EQ(FileBytes(), "[Font]\r\nColor=" + GetParam().text + "\r\n");
    EXPECT_EQ(ini_.ReadInteger("Font", "Color", 0), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, WriteIntegerTest,
                         testing::Values(WrittenInteger{0, "0"}, WrittenInteger{12, "12"},
                                         WrittenInteger{-20, "-20"},
                                         WrittenInteger{INT_MAX, "2147483647"},
                                         WrittenInteger{INT_MIN, "-2147483648"},
                                         WrittenInteger{vcl::clWindowText, "-2147483640"}));

TEST_F(IniFileTest, WritesTruthValuesAsOneAndZero) {
    ini_.WriteBool("Options", "Toolbar", true);
    ini_.WriteBool("Options", "Hints", false);
    EXPECT_EQ(FileBytes(), "[Options]\r\nToolbar=1\r\nHints=0\r\n");
}

// The limit applies on reading only: the longer value is stored with all its 1027 bytes but comes
// back without "tail". A default returned for a missing key is cut to 1023 bytes in the same way.
TEST_F(IniFileTest, ReadsAtMost1023Bytes) {
    const std::string exact(1023, 'e');
    const std::string longer = std::string(1023, 'l') + "tail";
    ini_.WriteString("Font", "Exact", exact);
    ini_.WriteString("Font", "Longer", longer);
    EXPECT_EQ(ini_.ReadString("Font", "Exact", ""), exact);
    EXPECT_EQ(ini_.ReadString("Font", "Longer", ""), longer.substr(0, 1023));
    EXPECT_EQ(ini_.ReadString("Font", "Missing", longer), longer.substr(0, 1023));
    EXPECT_NE(FileBytes().find(longer), std::string::npos) << "the file keeps the whole value";
}

// The inner braces destroy the object before the folder is checked, so neither construction nor
// destruction may leave a file behind. The fixture's own ini_ exists by then and is covered as
// well.
TEST_F(IniFileTest, TouchesNoFileUntilAsked) {
    { const vcl::TIniFile ini(folder_.Path().string() + "//./Tarvik.ini"); }
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

// The path runs through a folder that does not exist and back out, so tidied up it would name the
// fixture's own file. The write must fail rather than land there, which is why Left is set to 1
// first and must still be 1 at the end. The message has to carry the path exactly as passed in,
// with the detour left in place.
TEST_F(IniFileTest, RefusedWriteThrowsNamingTheFileAsGiven) {
    ini_.WriteInteger("Position", "Left", 1);
    const std::string name = (folder_ / "no-such-folder").string() + "/../Tarvik.ini";
    vcl::TIniFile ini(name);
    try {
        ini.WriteInteger("Position", "Left", 2);
        FAIL() << "the write did not throw";
    } catch (const vcl::Exception& e) {
        EXPECT_STREQ(e.what(), ("Unable to write to " + name).c_str());
    }
    EXPECT_EQ(ini_.ReadInteger("Position", "Left", 0), 1);
}

}  // namespace
