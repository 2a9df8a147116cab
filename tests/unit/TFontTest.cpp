/*
 * Pins down how a font converts between height and size, which names it keeps, its default state,
 * its style set, and which colours count as system colours. The expected conversions follow size =
 * -height * 72 / ppi and its inverse, rounded to the nearest whole number with halves going away
 * from zero. Height and size therefore have opposite signs. Each parameterised case builds a new
 * font, so a setter that ignores its input shows up as the default value.
 */
#include "vcl/TFont.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vcl::TFont;
using vcl::TFontStyle;
using vcl::TFontStyles;

// Shared by both conversion suites, which read it in opposite directions: one sets height and
// expects size, the other sets size and expects height.
struct SizeCase {
    int ppi;
    int height;
    int size;
};

class SizeFromHeightTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeFromHeightTest, RoundsHalvesAwayFromZero) {
    TFont font;
    // The resolution is set before the height, so the expected size is the one for this ppi and
    // not for the default.
    font.SetPixelsPerInch(GetParam().ppi);
    font.SetHeight(GetParam().height);
    EXPECT_EQ(font.Size(), GetParam().size);
}

// At 96 ppi, -13 gives 13 * 72 / 96 = 9.75, so 10, and 13 gives -10. At 144 ppi, -1 gives exactly
// 0.5, which goes up to 1.
INSTANTIATE_TEST_SUITE_P(Heights, SizeFromHeightTest,
                         testing::Values(SizeCase{96, -13, 10}, SizeCase{96, -16, 12},
                                         SizeCase{96, 13, -10}, SizeCase{96, -4, 3},
                                         SizeCase{96, -2, 2},  // -1.5 rounds to -2
                                         SizeCase{96, 2, -2}, SizeCase{96, 0, 0},
                                         SizeCase{120, -13, 8}, SizeCase{144, -1, 1},
                                         SizeCase{72, -11, 11}));

class HeightFromSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(HeightFromSizeTest, RoundsHalvesAwayFromZero) {
    TFont font;
    font.SetPixelsPerInch(GetParam().ppi);
    font.SetSize(GetParam().size);
    EXPECT_EQ(font.Height(), GetParam().height);
}

// At 96 ppi, size 10 gives 10 * 96 / 72 = 13.33, so -13. The two tables cannot simply be swapped,
// because rounding loses information: height -2 has size 2, but size 2 gives 2.67 and so height
// -3.
INSTANTIATE_TEST_SUITE_P(Sizes, HeightFromSizeTest,
                         testing::Values(SizeCase{96, -13, 10}, SizeCase{96, -16, 12},
                                         SizeCase{96, 15, -11}, SizeCase{96, -12, 9},
                                         SizeCase{96, 0, 0}, SizeCase{120, -17, 10},
                                         SizeCase{72, -10, 10}, SizeCase{12, -1, 3},  // 0.5 up
                                         SizeCase{12, 1, -3}));

// Both bad values go to the same font, and neither may disturb the defaults, 96 and size 10. Zero
// matters most, since the resolution is a divisor when size is worked out.
TEST(TFontTest, IgnoresPixelsPerInchBelowOne) {
    TFont font;
    for (int ppi : {0, -96}) {
        font.SetPixelsPerInch(ppi);
        EXPECT_EQ(font.PixelsPerInch(), 96);
        EXPECT_EQ(font.Size(), 10);
    }
}

struct NameCase {
    std::string given;
    std::string kept;
};

class SetNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(SetNameTest, KeepsAtMost31BytesAndIgnoresEmpty) {
    TFont font;
    font.SetName(GetParam().given);
    EXPECT_EQ(font.Name(), GetParam().kept);
}

// 31 and 32 bytes stand on either side of the limit. The last name has 36 bytes and is cut inside
// its final word, so the cut goes by length and not by words. The empty name leaves the default,
// Arial.
INSTANTIATE_TEST_SUITE_P(Names, SetNameTest,
                         testing::Values(NameCase{"Courier New", "Courier New"},
                                         NameCase{"", "Arial"},
                                         NameCase{std::string(31, 'x'), std::string(31, 'x')},
                                         NameCase{std::string(32, 'y'), std::string(31, 'y')},
                                         NameCase{"Microsoft Sans Serif Extra Condensed",
                                                  "Microsoft Sans Serif Extra Cond"}));

TEST(TFontTest, DefaultIsTheGridFont) {
    const TFont font;
    EXPECT_EQ(font.Name(), "Arial");
    // Height and size must agree at the default resolution: 13 * 72 / 96 = 9.75, which rounds to
    // 10.
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Size(), 10);
    EXPECT_EQ(font.PixelsPerInch(), 96);
    EXPECT_EQ(font.Color(), vcl::clWindowText);
    EXPECT_EQ(font.Style(), vcl::TFontStyles());
    EXPECT_EQ(font.Pitch(), vcl::TFontPitch::fpDefault);
}

// Each style is its own member of the set; a set made empty holds none.
TEST(FontStylesTest, IncludeAddsOneStyleAtATime) {
    using vcl::TFontStyle;
    vcl::TFontStyles styles;
    const TFontStyle all[] = {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline,
                              TFontStyle::fsStrikeOut};
    for (TFontStyle s : all) {
        EXPECT_FALSE(styles.Contains(s));
    }
    // The two styles included are not neighbours in the list above, so an Include that also set an
    // adjacent style would be caught by the checks on fsBold and fsUnderline.
    styles.Include(TFontStyle::fsItalic);
    styles.Include(TFontStyle::fsStrikeOut);
    EXPECT_FALSE(styles.Contains(TFontStyle::fsBold));
    EXPECT_TRUE(styles.Contains(TFontStyle::fsItalic));
    EXPECT_FALSE(styles.Contains(TFontStyle::fsUnderline));
    EXPECT_TRUE(styles.Contains(TFontStyle::fsStrikeOut));
    // Built in the reverse order, so equality must depend on the members and not on the order they
    // were added.
    EXPECT_EQ(styles, (vcl::TFontStyles{TFontStyle::fsStrikeOut, TFontStyle::fsItalic}));
}

struct ColorCase {
    vcl::TColor color;
    bool system;
};

class SystemColorTest : public testing::TestWithParam<ColorCase> {};

TEST_P(SystemColorTest, TellsSystemColoursFromRgb) {
    EXPECT_EQ(vcl::IsSystemColor(GetParam().color), GetParam().system);
}

// The plain values include both ends of the 24-bit range and 0x800000, whose top bit within those
// 24 is set; none of them may be taken for a system colour.
INSTANTIATE_TEST_SUITE_P(Colors, SystemColorTest,
                         testing::Values(ColorCase{0x000000, false}, ColorCase{0x800000, false},
                                         ColorCase{0xFFFFFF, false}, ColorCase{vcl::clWindow, true},
                                         ColorCase{vcl::clWindowText, true},
                                         ColorCase{vcl::clBtnFace, true},
                                         ColorCase{vcl::clHighlight, true},
                                         ColorCase{vcl::clHighlightText, true}));

}  // namespace
