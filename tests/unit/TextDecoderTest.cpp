/*
 * Decodes byte strings in various codesets and checks the UTF-16 text, the bytes reported as
 * invalid and the codeset the decoder settles on. One table of cases feeds two tests, the first
 * through Decode and IsValid, the second through Append. Further tests move a decoder, share one
 * between threads and pick the user's codeset from the environment. That choice is made once per
 * process, so those cases run in child processes.
 */
#include "vcl/TextDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using vcl::TextDecoder;

// Each invalid byte appears once in invalid and once as U+FFFD in text. An empty invalid thus also
// means that IsValid must return true.
struct DecodeCase {
    const char* name;
    const char* codeset;
    std::string bytes;
    std::u16string text;
    std::string invalid;  // the bytes that did not decode, in order
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesTextAndOneReplacementPerInvalidByte) {
    const DecodeCase& c = GetParam();
    const TextDecoder decoder(c.codeset);
    EXPECT_EQ(decoder.Decode(c.bytes), c.text);
    EXPECT_EQ(decoder.IsValid(c.bytes), c.invalid.empty());
}

TEST_P(DecodeTest, AppendsTextAndInvalidBytesAfterWhatIsThere) {
    const DecodeCase& c = GetParam();
    // Both outputs start with a marker, so an Append that overwrote or cleared them would fail.
    std::u16string text = u"<";
    std::string invalid = "<";
    TextDecoder(c.codeset).Append(c.bytes, text, invalid);
    EXPECT_EQ(text, u"<" + c.text);
    EXPECT_EQ(invalid, "<" + c.invalid);
}

std::string CaseName(const testing::TestParamInfo<DecodeCase>& info) {
    return info.param.name;
}

// An empty codeset means UTF-8, and the spelling may vary in case and hyphen. U+1F600 becomes two
// UTF-16 units. After the two bad bytes of "\xc0\x80=", the "=" still decodes normally.
INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeTest,
    testing::Values(DecodeCase{"Empty", "", "", u"", ""},
                    DecodeCase{"Accent", "", "CAF\xc3\x89", u"CAF\u00c9", ""},
                    DecodeCase{"OutsideTheBmp", "UTF-8", "\xf0\x9f\x98\x80", u"\U0001F600", ""},
                    DecodeCase{"StrayByte", "UTF-8",
                               "a\xff"
                               "b",
                               u"a\uFFFDb", "\xff"},
                    // Each byte of an ill-formed sequence on its own, not one per sequence.
                    DecodeCase{"Truncated", "utf8", "\xe2\x82", u"\uFFFD\uFFFD", "\xe2\x82"},
                    DecodeCase{"Surrogate", "utf-8", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD",
                               "\xed\xa0\x80"},
                    DecodeCase{"Overlong", "UTF8", "\xc0\x80=", u"\uFFFD\uFFFD=", "\xc0\x80"}),
    CaseName);

// Each byte stands alone here, so a bad one never affects its neighbour. ISO-8859-3 assigns
// nothing to \xa5, which is replaced, while \xa1 after it decodes to U+0126.
INSTANTIATE_TEST_SUITE_P(
    SingleByte, DecodeTest,
    testing::Values(
        DecodeCase{"Latin1", "ISO-8859-1", "CAF\xc9", u"CAF\u00c9", ""},
        DecodeCase{"Latin1HighBytes", "ISO-8859-1", "\x80\xff", u"\u0080\u00ff", ""},
        // Latin-5: dotted capital I, dotless small i, G with breve.
        DecodeCase{"Latin5", "ISO-8859-9", "\xdd\xfd\xd0\xf0", u"\u0130\u0131\u011e\u011f", ""},
        DecodeCase{"Latin3Unassigned", "ISO-8859-3", "\xa5\xa1", u"\uFFFD\u0126", "\xa5"},
        DecodeCase{"Ascii", "ANSI_X3.4-1968", "ab\xc3", u"ab\uFFFD", "\xc3"}),
    CaseName);

// A lead byte with no trail byte after it (at the end, or before a byte that cannot be one, such
// as "=") is one invalid byte, and the next byte decodes afresh. A complete pair the codeset
// leaves unassigned is two invalid bytes.
INSTANTIATE_TEST_SUITE_P(
    DoubleByte, DecodeTest,
    testing::Values(
        DecodeCase{"Gbk", "GBK", "\xc4\xe3\xba\xc3", u"\u4f60\u597d", ""},
        DecodeCase{"GbkTruncatedLead", "GBK", "A\xc4", u"A\uFFFD", "\xc4"},
        DecodeCase{"GbkLeadBeforeEquals", "GBK", "\xc4=1", u"\uFFFD=1", "\xc4"},
        DecodeCase{"GbkLeadBeforeControl", "gbk", "\xc4\x7f", u"\uFFFD\u007f", "\xc4"},
        DecodeCase{"GbkPairThenTruncatedLead", "GBK", "\xc4\xc4\xe3", u"\u54ea\uFFFD", "\xe3"},
        DecodeCase{"ShiftJis", "Shift_JIS", "\x82\xa0\xb1", u"\u3042\uff71", ""},
        DecodeCase{"ShiftJisTruncatedLead", "Shift_JIS", "\x82", u"\uFFFD", "\x82"},
        DecodeCase{"ShiftJisLeadBeforeEquals", "SJIS", "\x82=", u"\uFFFD=", "\x82"},
        DecodeCase{"ShiftJisUnassignedPair", "Shift_JIS", "\x85\x40", u"\uFFFD\uFFFD", "\x85\x40"},
        DecodeCase{"ShiftJisInvalidBytes", "Shift_JIS", "\xa0\x80\xfd", u"\uFFFD\uFFFD\uFFFD",
                   "\xa0\x80\xfd"},
        DecodeCase{"EucJpTruncatedLead", "eucJP", "\xa4\xa2\xa4", u"\u3042\uFFFD", "\xa4"}),
    CaseName);

// An unknown name is no error when constructing. The bytes \xc3\xa9 would be one letter in UTF-8,
// but here they give two replacements, so the decoder does not fall back to UTF-8.
INSTANTIATE_TEST_SUITE_P(UnknownCodeset, DecodeTest,
                         testing::Values(DecodeCase{"OnlyAsciiDecodes", "NO-SUCH-CODESET",
                                                    "ab\xc3\xa9", u"ab\uFFFD\uFFFD", "\xc3\xa9"}),
                         CaseName);

// The two flags are separate: GBK is known without being UTF-8, and an unknown codeset is neither.
struct KindCase {
    const char* codeset;
    bool utf8;
    bool known;
};

class DecoderKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(DecoderKindTest, TellsUtf8AndUnknownCodesets) {
    const TextDecoder decoder(GetParam().codeset);
    EXPECT_EQ(decoder.IsUtf8(), GetParam().utf8);
    EXPECT_EQ(decoder.KnowsCodeset(), GetParam().known);
}

INSTANTIATE_TEST_SUITE_P(Codesets, DecoderKindTest,
                         testing::Values(KindCase{"", true, true}, KindCase{"UTF-8", true, true},
                                         KindCase{"utf8", true, true},
                                         KindCase{"ISO-8859-1", false, true},
                                         KindCase{"GBK", false, true},
                                         KindCase{"NO-SUCH-CODESET", false, false}));

TEST(TextDecoderTest, MovedDecoderKeepsItsCodeset) {
    TextDecoder latin1("ISO-8859-1");
    TextDecoder moved(std::move(latin1));
    EXPECT_EQ(moved.Decode("\xe9"), u"\u00e9");
    // Starts out as UTF-8, where a lone \xe9 is invalid, so decoding it to U+00E9 afterwards
    // proves that the assignment replaced the codeset.
    TextDecoder assigned("");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Decode("\xe9"), u"\u00e9");
}

// A converter keeps state while it converts, so threads sharing a decoder must not mix.
TEST(TextDecoderTest, ThreadsSharingAConverterGetTheirOwnText) {
    const TextDecoder decoder("GBK");
    // The long run of "x" makes each conversion last, so that the threads overlap. The end is one
    // complete pair and then a lone lead byte, which would spoil another thread's text if state
    // leaked between calls.
    const std::string bytes = std::string(2000, 'x') + "\xc4\xe3\xc4";
    const std::u16string expected = decoder.Decode(bytes);
    std::vector<int> wrong(4);
    std::vector<std::thread> threads;
    for (int& misses : wrong) {
        // Each thread counts in its own element, so the counters need no lock. Capturing misses by
        // reference reaches the vector element itself, which outlives the loop step, and the
        // vector does not grow meanwhile.
        threads.emplace_back([&] {
            for (int k = 0; k < 200; ++k) {
                misses += decoder.Decode(bytes) != expected;
            }
        });
    }
    // The counters may be read only after the threads have ended.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(4));
}

// UserDefault reads the environment once per process, so each case runs in a fresh child.
struct UserCodesetCase {
    const char* name;
    // nullopt leaves the variable unset, while "" sets it to an empty value. The decoder must skip
    // both.
    std::optional<std::string> lcAll;
    std::optional<std::string> lcCtype;
    std::optional<std::string> lang;
    bool latin1;  // "\xe9" decodes as e acute, not as an invalid UTF-8 byte
};

// GoogleTest finds this function by argument type and prints the case by its name in messages.
void PrintTo(const UserCodesetCase& c, std::ostream* os) {
    *os << c.name;
}

// Unsetting matters as much as setting: a value inherited from the shell running the tests would
// otherwise decide the result.
void SetOrUnset(const char* variable, const std::optional<std::string>& value) {
    if (value) {
        setenv(variable, value->c_str(), 1);
    } else {
        unsetenv(variable);
    }
}

class UserDecoderTest : public testing::TestWithParam<UserCodesetCase> {};

TEST_P(UserDecoderTest, UsesTheCodesetOfTheFirstNonEmptyVariable) {
    // This style starts the test program anew for the child instead of continuing from a fork, so
    // no default decoder chosen earlier is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const UserCodesetCase& c = GetParam();
    // The block runs in the child, so its changes to the environment do not reach other tests. Its
    // exit code carries the result: 0 when the text is the expected one.
    EXPECT_EXIT(
        {
            SetOrUnset("LC_ALL", c.lcAll);
            SetOrUnset("LC_CTYPE", c.lcCtype);
            SetOrUnset("LANG", c.lang);
            setenv("LC_COLLATE", "de_DE.ISO-8859-1", 1);  // never says how to decode
            const std::u16string text = TextDecoder::UserDefault().Decode("\xe9");
            std::exit(text == (c.latin1 ? u"\u00e9" : u"\uFFFD") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

const char* const kLatin1 = "de_DE.ISO-8859-1";
const char* const kUtf8 = "de_DE.UTF-8";

// The order is LC_ALL, LC_CTYPE, LANG. "C" in LC_ALL is not empty, so it ends the search and gives
// UTF-8 although LANG names Latin-1. A name without a codeset also gives UTF-8, and the part from
// "@" on is not taken as part of the codeset.
INSTANTIATE_TEST_SUITE_P(
    Variables, UserDecoderTest,
    testing::Values(
        UserCodesetCase{"LcAllWins", kLatin1, kUtf8, kUtf8, true},
        UserCodesetCase{"LcAllWinsOverLatin1", kUtf8, kLatin1, kLatin1, false},
        UserCodesetCase{"EmptyLcAllSkipped", "", kLatin1, kUtf8, true},
        UserCodesetCase{"LcCtypeBeforeLang", std::nullopt, kLatin1, kUtf8, true},
        UserCodesetCase{"LangLast", std::nullopt, "", kLatin1, true},
        UserCodesetCase{"ModifierIgnored", std::nullopt, std::nullopt, "de_DE.ISO-8859-1@euro",
                        true},
        UserCodesetCase{"NoCodesetMeansUtf8", std::nullopt, std::nullopt, "de_DE", false},
        UserCodesetCase{"CMeansUtf8", "C", std::nullopt, kLatin1, false},
        UserCodesetCase{"NoneMeansUtf8", std::nullopt, std::nullopt, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
