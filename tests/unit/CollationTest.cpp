/*
 * Checks how vcl::Collator orders byte strings under many locales: pair by pair with Compare, in
 * batches with OrderLatestFirst and FirstEqualOf, and through UserDefault. Tables of cases give
 * the expected result for single pairs. The batch tests draw seeded random texts and rebuild the
 * expected answer from Compare alone, so the tables pin down the order itself and the batch tests
 * pin down agreement with it. A locale with an unknown codeset goes through the same tests to
 * cover the byte fallback. UserDefault runs in child processes, which set the locale variables
 * before they call it.
 */
#include "vcl/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "vcl/TextDecoder.h"

namespace {

using tarvik_test::CollatorFor;
using vcl::Collator;

// The language part is ordinary; only the codeset is unknown, and that alone makes the collator
// give up ICU and compare bytes.
constexpr const char* kUnknownCodeset = "en_US.NO-SUCH-CODESET";

struct CompareCase {
    const char* locale;
    // Raw bytes in the codeset of the locale, not necessarily UTF-8. A value built from a plain
    // literal ends at its first NUL, so texts with NUL are built by length in the batch tests
    // instead.
    std::string a;
    std::string b;
    int expected;  // Compare(a, b); Compare(b, a) must be its negation
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CompareCase. PrintToString escapes unprintable bytes, which keeps invalid sequences readable in
// a failure message.
void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.locale << ": " << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
}

// One fixture serves several tables of cases; each instantiation needs a prefix of its own.
class CompareTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareTest, GivesExpectedOrderBothWays) {
    const CompareCase& c = GetParam();
    const Collator& collator = CollatorFor(c.locale);
    // The value is compared exactly, not just by sign, so Compare has to return -1, 0 or 1.
    EXPECT_EQ(collator.Compare(c.a, c.b), c.expected);
    // Swapping the arguments catches an order that is not antisymmetric. For an expected 0 the
    // negation is 0 again, so equality is checked both ways too.
    EXPECT_EQ(collator.Compare(c.b, c.a), -c.expected);
}

// Case is ignored beyond ASCII as well: the bytes C3 A9 and C3 89 are é and É in UTF-8 and must
// compare equal. The codeset may also be spelled "utf8".
INSTANTIATE_TEST_SUITE_P(CaseOnlyDifferencesAreEqual, CompareTest,
                         testing::Values(CompareCase{"en_US.UTF-8", "PATH", "Path", 0},
                                         CompareCase{"en_US.UTF-8", "x=A", "X=a", 0},
                                         CompareCase{"en_US.UTF-8", "\xc3\xa9", "\xc3\x89", 0},
                                         CompareCase{"C", "PATH", "Path", 0},
                                         CompareCase{"POSIX", "windir", "WINDIR", 0},
                                         CompareCase{"", "TeMp", "tEmP", 0},
                                         CompareCase{"de_DE.UTF-8", "\xc3\xbc", "\xc3\x9c", 0},
                                         CompareCase{"en_US.utf8", "Path", "PATH", 0}));

// Accents count where case does not: both "e" and "E" come before é. In the "Path" and "PATHEXT"
// pair the first four letters are equal without case, so the shorter text comes first.
INSTANTIATE_TEST_SUITE_P(
    AccentsAndOtherLettersDiffer, CompareTest,
    testing::Values(CompareCase{"en_US.UTF-8", "e", "\xc3\xa9", -1},
                    CompareCase{"en_US.UTF-8", "E", "\xc3\xa9", -1},
                    CompareCase{"en_US.UTF-8", "a", "B", -1},
                    CompareCase{"en_US.UTF-8", "Path", "PATHEXT", -1},
                    CompareCase{"en_US.UTF-8", "A=1", "A=2", -1},
                    CompareCase{"en_US.UTF-8", "\xc3\x9f", "ss", 1},  // sharp s differs at 2nd
                    CompareCase{"C", "=C:", "A", -1},                 // punctuation before letters
                    CompareCase{"C", "_", "a", -1}, CompareCase{"C", "9", "a", -1},
                    CompareCase{"de_DE.UTF-8", "\xc3\xa4", "a", 1},
                    CompareCase{"de_DE.UTF-8", "\xc3\xa4", "b", -1}));

// The literal is split after \x01 because B is a hex digit: written in one piece, the escape would
// swallow it and give the single byte 1B instead of a control character followed by a letter.
INSTANTIATE_TEST_SUITE_P(IgnorableCharactersAndCompatibilityForms, CompareTest,
                         testing::Values(CompareCase{"en_US.UTF-8",
                                                     "A\x01"
                                                     "B",
                                                     "AB", 0},
                                         CompareCase{"en_US.UTF-8", "\xef\xac\x80", "ff",
                                                     0},  // the "ff" ligature
                                         CompareCase{"en_US.UTF-8", "\x01", "", 0}));

INSTANTIATE_TEST_SUITE_P(
    LanguageRules, CompareTest,
    testing::Values(CompareCase{"en_US.UTF-8", "\xc3\xb6", "z", -1},
                    CompareCase{"sv_SE.UTF-8", "\xc3\xb6", "z", 1},  // Swedish ö after z
                    CompareCase{"sv_SE.UTF-8", "\xc3\xa5", "z", 1},
                    CompareCase{"sv_SE.UTF-8@euro", "\xc3\xb6", "z", 1},
                    CompareCase{"sv_SE.UTF-8", "\xc3\x96", "\xc3\xb6", 0},
                    CompareCase{"en_US.UTF-8", "I", "i", 0},
                    CompareCase{"tr_TR.UTF-8", "I", "i", -1},  // Turkish dotless I
                    CompareCase{"tr_TR.UTF-8", "\xc4\xb0", "i", 0},
                    CompareCase{"tr_TR.ISO-8859-9", "\xdd", "i", 0},  // İ in Latin-5
                    CompareCase{"tr_TR.ISO-8859-9", "I", "\xfd", 0},  // ı in Latin-5
                    CompareCase{"tr_TR.ISO-8859-9", "I", "i", -1}));

// Undecodable bytes are not merged into one replacement character: FF sorts after FE, and after a
// genuine U+FFFD. Around them the usual rules go on, so a and b still match A and B when the bad
// byte between them is the same, while FE against FF decides the order when it is not.
INSTANTIATE_TEST_SUITE_P(
    InvalidBytesStayDistinct, CompareTest,
    testing::Values(CompareCase{"en_US.UTF-8", "\xff", "\xfe", 1},
                    CompareCase{"en_US.UTF-8",
                                "a\xff"
                                "b",
                                "A\xff"
                                "B",
                                0},
                    CompareCase{"en_US.UTF-8",
                                "a\xfe"
                                "b",
                                "A\xff"
                                "B",
                                -1},
                    CompareCase{"en_US.UTF-8", "\xef\xbf\xbd", "\xff", -1},  // a real U+FFFD
                    CompareCase{"en_US.UTF-8", "\xc3", "\xc3\xa9", 1},       // truncated sequence
                    CompareCase{"en_US.UTF-8", "\xed\xa0\x80", "\xed\xa0\x81", -1},  // surrogate
                    CompareCase{"en_US.UTF-8", "a", "\xff", -1},
                    CompareCase{"C", "\x80", "\x81", -1},
                    CompareCase{"ja_JP.eucJP", "\xff", "\xfe", 1},
                    CompareCase{"ja_JP.eucJP",
                                "A\xff"
                                "b",
                                "a\xff"
                                "B",
                                0}));

// Bytes decode in the locale's codeset before they collate.
INSTANTIATE_TEST_SUITE_P(Codesets, CompareTest,
                         testing::Values(CompareCase{"de_DE.ISO-8859-1", "CAF\xc9", "caf\xe9", 0},
                                         CompareCase{"de_DE.ISO-8859-1", "CAF\xc9", "CAFE", 1},
                                         CompareCase{"sv_SE.ISO-8859-1", "\xf6", "z", 1},
                                         CompareCase{"zh_CN.GBK", "\xc4\xe3=1", "\xc4\xe3=1", 0},
                                         CompareCase{"zh_CN.GBK", "A\xc4", "a\xc4",
                                                     0},  // a lone lead byte
                                         CompareCase{"zh_CN.GBK", "\xc4", "\xc5", -1},
                                         CompareCase{"ja_JP.SJIS", "\x82\xa0", "\x82", -1}));

// Here only ASCII letters fold. "Z" becomes z (7A) and so follows "_" (5F), which it would precede
// as an upper-case 5A. É and é stay different, with A9 above 89 giving 1. The control character
// counts too, so "ab" comes before "AB\x01", whereas ICU ignores \x01.
INSTANTIATE_TEST_SUITE_P(UnknownCodesetFallsBackToAsciiFolding, CompareTest,
                         testing::Values(CompareCase{kUnknownCodeset, "PATH", "Path", 0},
                                         CompareCase{kUnknownCodeset, "a", "B", -1},
                                         CompareCase{kUnknownCodeset, "_", "a", -1},
                                         CompareCase{kUnknownCodeset, "Z", "_",
                                                     1},  // folds to lower case
                                         CompareCase{kUnknownCodeset, "e", "\xc3\xa9", -1},
                                         CompareCase{kUnknownCodeset, "\xc3\xa9", "\xc3\x89", 1},
                                         CompareCase{kUnknownCodeset, "ab", "AB\x01", -1}));

struct EngineCase {
    const char* locale;
    // False means that the byte fallback is in use.
    bool usesIcu;
};

class CollatorEngineTest : public testing::TestWithParam<EngineCase> {};

TEST_P(CollatorEngineTest, FallsBackOnlyWhenBytesCannotBeDecoded) {
    EXPECT_EQ(Collator(GetParam().locale).UsesIcu(), GetParam().usesIcu);
}

// An unknown language is no reason to fall back, as xx_YY shows; of these rows only the unknown
// codeset gives false.
INSTANTIATE_TEST_SUITE_P(Locales, CollatorEngineTest,
                         testing::Values(EngineCase{"en_US.UTF-8", true}, EngineCase{"C", true},
                                         EngineCase{"POSIX", true}, EngineCase{"", true},
                                         EngineCase{"C.UTF-8", true},
                                         EngineCase{"xx_YY.UTF-8", true},  // ICU's root rules
                                         EngineCase{"tr_TR.ISO-8859-9", true},
                                         EngineCase{kUnknownCodeset, false}));

// The pair ö and z serves as a fingerprint of the locale: 1 is the Swedish answer, while English
// rules give -1. The moved-from collators are not used again.
TEST(CollatorTest, MovedCollatorKeepsItsLocale) {
    Collator swedish("sv_SE.UTF-8");
    Collator moved(std::move(swedish));
    EXPECT_EQ(moved.Compare("\xc3\xb6", "z"), 1);
    Collator assigned("C");
    // The target already holds the rules of another locale, so this also checks that assignment
    // replaces them.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Compare("\xc3\xb6", "z"), 1);
}

// The fallback's order is that of the folded bytes, compared as unsigned bytes, the shorter
// prefix first.
TEST(CollatorTest, FallbackSortsFoldedBytesUnsignedShorterFirst) {
    const Collator& collator = CollatorFor(kUnknownCodeset);
    // The NUL text is built by length, since a "\0" literal would convert to an empty string. "ab"
    // at index 1 and "AB" at index 7 fold to the same bytes, so the result must list 7 before 1.
    const std::vector<std::string> texts = {"\xff", "ab", "\x80", std::string(1, '\0'), "a", "",
                                            "\x7f", "AB", "\x01"};
    // The views borrow the bytes of texts, which therefore has to stay alive and unchanged until
    // the sort is done.
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    // "", "\0", "\x01", "a", "AB", "ab", "\x7f", "\x80", "\xff"
    EXPECT_EQ(collator.OrderLatestFirst(views), (std::vector<uint32_t>{5, 3, 8, 4, 7, 1, 6, 2, 0}));
}

// Strings from a small alphabet, so equal, case-variant and accent-variant pairs are common,
// with the pieces of contractions (Czech "ch", Danish "aa", Hungarian "dzs", Swedish a + ring),
// combining marks, ignorable controls and bytes that are not UTF-8.
std::string RandomCollationText(std::mt19937& random) {
    // clang-format off
    static const std::vector<std::string> pieces = {
        "a", "A", "b", "B", "c", "h", "H", "d", "z", "Z", "s", "=", "0", "9", "_", " ",
        "ss", "ch", "CH", "aa", "dzs",
        "\xc3\xa9", "\xc3\x89", "\xc3\x9f", "\xc3\xbc", "\xc3\x9c", "\xc3\xb6", "\xef\xac\x80",
        "\xc4\xb0", "\xc4\xb1", "\xcc\x8a", "\xcc\x81",
        "\xff", "\xfe", "\xc3", "\x80", "\x01", std::string(1, '\0')};
    // clang-format on
    return tarvik_test::RandomText(random, pieces, 0, 6);
}

std::vector<std::string> RandomCollationTexts(unsigned seed, int count) {
    // One generator runs through the whole batch. Seeding it anew for each text would start every
    // draw from the same state.
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(RandomCollationText(random));
    }
    return texts;
}

// UTF-8 locales whose rules differ, one whose checks keep ASCII on ICU (Lithuanian), two other
// codesets and the byte fallback.
const auto kRandomLocales = testing::Values(
    "en_US.UTF-8", "C", "sv_SE.UTF-8", "cs_CZ.UTF-8", "da_DK.UTF-8", "hu_HU.UTF-8", "tr_TR.UTF-8",
    "lt_LT.UTF-8", "tr_TR.ISO-8859-9", "ja_JP.eucJP", "zh_CN.GBK", kUnknownCodeset);

// Sizes on both sides of the batch size from which sorting builds a table of ASCII ranks.
const auto kBatchSizes = testing::Values(1000, 20000);

using BatchParam = std::tuple<const char*, int>;

std::string BatchName(const testing::TestParamInfo<BatchParam>& info) {
    std::string name = std::get<0>(info.param);
    // GoogleTest accepts only letters, digits and underscores in a parameter name, so
    // "en_US.UTF-8" with 1000 becomes "enUSUTF8_1000". The cast is needed because isalnum is
    // undefined for negative char values. Names must stay unique after the stripping, which
    // matters when a locale is added.
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return (name.empty() ? "Empty" : name) + "_" + std::to_string(std::get<1>(info.param));
}

// What inserting each text in turn before the first one not less than it leaves: ascending by
// Compare, each run of equal texts latest first. Returns how many neighbours are equal.
int ExpectOrderLatestFirst(const Collator& collator, const std::vector<std::string>& texts) {
    std::vector<uint32_t> expected(texts.size());
    std::iota(expected.begin(), expected.end(), uint32_t{0});
    // This sorts indexes, not texts. Equal texts are ordered by descending index, so two different
    // indexes never tie and just one permutation is right: if texts 1 and 7 are equal, 7 comes
    // first.
    std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
        const int c = collator.Compare(texts[a], texts[b]);
        return c < 0 || (c == 0 && a > b);
    });
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const std::vector<uint32_t> order = collator.OrderLatestFirst(views);
    // A fatal ASSERT is not possible in a function that returns a value, so the loop below limits
    // itself to the shorter of the two sizes.
    EXPECT_EQ(order.size(), texts.size());
    int equalNeighbours = 0;
    for (std::size_t k = 0; k < std::min(order.size(), expected.size()); ++k) {
        if (order[k] != expected[k]) {
            // Only the first mismatch is reported, since one misplaced entry shifts many after it.
            // The texts are cut to 200 characters because some callers pass texts of thousands of
            // bytes.
            ADD_FAILURE() << k << ": " << testing::PrintToString(texts[order[k]]).substr(0, 200)
                          << " where " << testing::PrintToString(texts[expected[k]]).substr(0, 200)
                          << " belongs";
            break;
        }
        // The test for k > 0 has to come first, as it guards the access to k - 1. The condition
        // adds 1 for each entry that equals the one before it, so a run of three equal texts adds
        // 2.
        equalNeighbours += k > 0 && collator.Compare(texts[order[k - 1]], texts[order[k]]) == 0;
    }
    return equalNeighbours;
}

class OrderLatestFirstTest : public testing::TestWithParam<BatchParam> {};

TEST_P(OrderLatestFirstTest, SortsEqualTextsLatestFirst) {
    const Collator& collator = CollatorFor(std::get<0>(GetParam()));
    const std::vector<std::string> texts = RandomCollationTexts(77, std::get<1>(GetParam()));
    // Without equal neighbours the latest-first rule would go untested and the test would pass
    // without showing anything.
    EXPECT_GT(ExpectOrderLatestFirst(collator, texts), 0)
        << "the alphabet should give runs of equal texts";
}

// Texts longer than a sort's entry counts, whose starts that collate by rank are long too, and
// which differ only near their ends, among a batch large enough for the rank table.
TEST(CollatorTest, SortsLongTextsByAllTheirBytes) {
    const Collator& collator = CollatorFor("en_US.UTF-8");
    std::vector<std::string> texts = RandomCollationTexts(78, 5000);
    const std::string ascii(9000, 'a');
    const std::string accent = ascii.substr(0, 5000) + "\xc3\xa9";  // é after a long start
    // The starts agree in their first 4100 letters, and within one start only the ending tells
    // texts apart. A sort that stopped at a shorter prefix would mix them up.
    for (const std::string& start : {ascii, accent, ascii.substr(0, 4100)}) {
        // "b" is listed twice and "B" equals it without case, so long texts form runs of equals as
        // well.
        for (const char* end : {"b", "B", "a", "", "\xc3\xa9", "\xff", "b"}) {
            // Each long text goes in once near the middle and once at the end, 42 additions in
            // all. Equal copies thus lie far apart, and their order depends on the index and not
            // on being neighbours.
            texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(texts.size() / 2),
                         start + end);
            texts.push_back(start + end);
        }
    }
    EXPECT_GT(ExpectOrderLatestFirst(collator, texts), 0);
}

// Twelve locales with two sizes each give 24 tests.
INSTANTIATE_TEST_SUITE_P(Locales, OrderLatestFirstTest,
                         testing::Combine(kRandomLocales, kBatchSizes), BatchName);

TEST(CollatorTest, EmptyBatchesStayEmpty) {
    const Collator& collator = CollatorFor("en_US.UTF-8");
    // An empty batch is valid input and gives an empty result, not an error.
    EXPECT_TRUE(collator.OrderLatestFirst({}).empty());
    EXPECT_TRUE(collator.FirstEqualOf({}).empty());
}

// ASCII texts only, as environment names mostly are, with the pieces of contractions and
// ignorable controls.
std::vector<std::string> RandomAsciiTexts(unsigned seed, int count) {
    std::mt19937 random(seed);
    // Every piece lies below 0x80, so the batch has no accented letters and no bytes that are
    // invalid in UTF-8. Ignorable controls still make texts of different length equal under ICU.
    static const std::vector<std::string> pieces = {"a",
                                                    "A",
                                                    "b",
                                                    "B",
                                                    "ch",
                                                    "CH",
                                                    "aa",
                                                    "Z",
                                                    "_",
                                                    "=",
                                                    "0",
                                                    "9",
                                                    " ",
                                                    "ss",
                                                    "dzs",
                                                    "\x01",
                                                    std::string(1, '\0')};
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(tarvik_test::RandomText(random, pieces, 0, 6));
    }
    return texts;
}

// Items of a batch for FirstEqualOf: every seventh has no text.
struct Item {
    // A view that owns nothing: the strings behind it must outlive the items. An item without a
    // value is distinct from one whose text is empty.
    std::optional<std::string_view> text;
};

std::vector<Item> ItemsOf(const std::vector<std::string>& texts) {
    std::vector<Item> items;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Indexes 3, 10, 17 and so on lose their text, so items without one are spread through the
        // batch and not gathered at an end.
        items.push_back({i % 7 == 3 ? std::nullopt : std::optional<std::string_view>(texts[i])});
    }
    return items;
}

// Compare is a strict weak ordering, so an ordered map under it, filled in order, keeps for
// each text the first one equal to it.
std::vector<uint32_t> FirstEqualByMap(const Collator& collator, const std::vector<Item>& items) {
    const auto less = [&](std::string_view a, std::string_view b) {
        return collator.Compare(a, b) < 0;
    };
    std::map<std::string_view, uint32_t, decltype(less)> first(less);
    std::vector<uint32_t> result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // try_emplace leaves an existing entry alone and returns it, so a later equal text gets
        // the index of the first. With "PATH" at 0 and "Path" at 4, both yield 0. An item without
        // text yields the batch size, which is no valid index, and never enters the map.
        result.push_back(items[i].text
                             ? first.try_emplace(*items[i].text, uint32_t(i)).first->second
                             : uint32_t(items.size()));
    }
    return result;
}

class FirstEqualTest : public testing::TestWithParam<BatchParam> {};

TEST_P(FirstEqualTest, FindsTheFirstEqualTextOfMixedAndAsciiBatches) {
    const Collator& collator = CollatorFor(std::get<0>(GetParam()));
    const int count = std::get<1>(GetParam());
    // The callback receives an untyped pointer to one item and must cast it back to the type whose
    // address and size are passed along with it below.
    const auto textOf = [](const void* item) { return static_cast<const Item*>(item)->text; };
    for (const auto& texts : {RandomCollationTexts(5, count), RandomAsciiTexts(6, count)}) {
        // The items point into texts, which lives until the end of this pass of the loop.
        const std::vector<Item> items = ItemsOf(texts);
        // ASSERT ends the test at the first batch that differs, so the ASCII batch is not tried
        // after a mixed batch has failed.
        ASSERT_EQ(collator.FirstEqualOf({items.data(), sizeof(Item), items.size(), textOf}),
                  FirstEqualByMap(collator, items));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, FirstEqualTest, testing::Combine(kRandomLocales, kBatchSizes),
                         BatchName);

// The first large batch builds the rank table; threads that reach it together share one.
TEST(CollatorTest, ThreadsSortingWithAFreshCollatorAgree) {
    const std::vector<std::string> texts = RandomAsciiTexts(8, 20000);
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const auto sortedBy = [&](const Collator& collator) {
        return collator.OrderLatestFirst(views);
    };
    // The reference order comes from another collator, because sorting with the fresh one here
    // would build its table before the threads could compete for it.
    const std::vector<uint32_t> expected = sortedBy(CollatorFor("en_US.UTF-8"));
    const Collator fresh("en_US.UTF-8");
    // Sized before the threads start, so no element moves while one of them writes to it. Each
    // thread has its own element, and no lock is needed for the results.
    std::vector<std::vector<uint32_t>> orders(4);
    std::vector<std::thread> threads;
    for (auto& order : orders) {
        // Capturing order by reference binds to the vector element it names, not to the loop
        // variable, so it stays valid after this pass of the loop has ended.
        threads.emplace_back([&] { order = sortedBy(fresh); });
    }
    // Joining makes the results visible to this thread before they are read. It is also required,
    // since destroying a thread that is still joinable ends the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& order : orders) {
        EXPECT_EQ(order, expected);
    }
}

// UserDefault reads the environment once per process, so each case runs in a fresh child.
struct UserLocaleCase {
    const char* name;
    // No value means that the variable is unset, which differs from being set to an empty string;
    // both occur in the cases.
    std::optional<std::string> lcAll;
    std::optional<std::string> lcCollate;
    std::optional<std::string> lang;
    int expected;  // Compare("ö", "z"): 1 in Swedish, -1 elsewhere
};

void PrintTo(const UserLocaleCase& c, std::ostream* os) {
    *os << c.name;
}

void SetOrUnset(const char* variable, const std::optional<std::string>& value) {
    if (value) {
        setenv(variable, value->c_str(), 1);
    } else {
        // The child inherits the environment of the test run, so a variable that a case leaves out
        // has to be removed or the developer's own locale would decide the result.
        unsetenv(variable);
    }
}

class UserDefaultTest : public testing::TestWithParam<UserLocaleCase> {};

TEST_P(UserDefaultTest, UsesFirstNonEmptyLocaleVariable) {
    // In this style the child starts the test binary afresh and runs only this test up to the
    // statement. A plain fork would inherit a UserDefault that the parent had already set up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const UserLocaleCase& c = GetParam();
    // The verdict travels back as the exit code, 0 for the expected order and 1 for any other,
    // because values computed in the child do not reach the parent.
    EXPECT_EXIT(
        {
            SetOrUnset("LC_ALL", c.lcAll);
            SetOrUnset("LC_COLLATE", c.lcCollate);
            SetOrUnset("LANG", c.lang);
            const int got = Collator::UserDefault().Compare("\xc3\xb6", "z");
            std::exit(got == c.expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Swedish gives 1 and English -1 for the tested pair, so the result reveals which variable was
// taken.
const char* const kSwedish = "sv_SE.UTF-8";
const char* const kEnglish = "en_US.UTF-8";

// LC_ALL is tried with Swedish against English and the other way round, so a collator that always
// gave one of the two orders would fail.
INSTANTIATE_TEST_SUITE_P(
    Variables, UserDefaultTest,
    testing::Values(UserLocaleCase{"LcAllWins", kSwedish, kEnglish, kEnglish, 1},
                    UserLocaleCase{"LcAllWinsOverSwedish", kEnglish, kSwedish, kSwedish, -1},
                    UserLocaleCase{"EmptyLcAllSkipped", "", kSwedish, kEnglish, 1},
                    UserLocaleCase{"LcCollateBeforeLang", std::nullopt, kSwedish, kEnglish, 1},
                    UserLocaleCase{"LangLast", std::nullopt, "", kSwedish, 1},
                    UserLocaleCase{"NoneMeansRoot", std::nullopt, std::nullopt, std::nullopt, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The user's collator decodes as the user's decoder does (LC_CTYPE's codeset) and takes its
// rules from LC_COLLATE, so a Latin-1 line sorts as the text the grid shows.
struct UserCodesetCase {
    const char* name;
    std::optional<std::string> lcCtype;
    std::optional<std::string> lcCollate;
    std::optional<std::string> lang;
    const char* codeset;  // what TextDecoder::UserDefault() must decode
    std::string a;
    std::string b;
    int expected;  // Compare(a, b)
};

void PrintTo(const UserCodesetCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDefaultCodesetTest : public testing::TestWithParam<UserCodesetCase> {};

// LC_ALL is removed first because it would override the other variables. The child then needs two
// things to hold: the user's decoder reads the byte C9 as the reference decoder does, and the
// collator gives the expected order. The reference is Latin-1 whenever LC_CTYPE or LANG is set,
// which fits the cases below, as they name no other codeset in those two.
TEST_P(UserDefaultCodesetTest, DecodesAsTheUserDecoder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const UserCodesetCase& c = GetParam();
    EXPECT_EXIT(
        {
            unsetenv("LC_ALL");
            SetOrUnset("LC_CTYPE", c.lcCtype);
            SetOrUnset("LC_COLLATE", c.lcCollate);
            SetOrUnset("LANG", c.lang);
            const bool decodedAlike =
                vcl::TextDecoder::UserDefault().Decode("CAF\xc9") ==
                vcl::TextDecoder(c.lcCtype || c.lang ? "ISO-8859-1" : "").Decode("CAF\xc9");
            const int got = Collator::UserDefault().Compare(c.a, c.b);
            std::exit(decodedAlike && got == c.expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The pair CAF\xc9 and caf\xe9 shows which codeset was used. Read as Latin-1 it is CAFÉ and café,
// which are equal. When only LC_COLLATE names Latin-1, both last bytes stay undecodable and
// compare by value, C9 below E9, which gives -1.
INSTANTIATE_TEST_SUITE_P(
    Variables, UserDefaultCodesetTest,
    testing::Values(UserCodesetCase{"LangLatin1", std::nullopt, std::nullopt, "de_DE.ISO-8859-1",
                                    "ISO-8859-1", "CAF\xc9", "caf\xe9", 0},
                    UserCodesetCase{"LangLatin1AccentCounts", std::nullopt, std::nullopt,
                                    "de_DE.ISO-8859-1", "ISO-8859-1", "CAF\xc9", "CAFE", 1},
                    // Swedish rules over Latin-1 bytes: o with diaeresis after z.
                    UserCodesetCase{"CtypeDecodesCollateOrders", "de_DE.ISO-8859-1", "sv_SE.UTF-8",
                                    std::nullopt, "ISO-8859-1", "\xf6", "z", 1},
                    UserCodesetCase{"CollateCodesetIgnored", std::nullopt, "de_DE.ISO-8859-1",
                                    std::nullopt, "UTF-8", "CAF\xc9", "caf\xe9", -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
