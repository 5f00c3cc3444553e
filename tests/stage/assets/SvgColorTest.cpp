/*
 * Feeds colour strings to the parser and compares the packed ARGB result, then checks that
 * malformed strings give an empty optional.
 */
#include "stage/assets/SvgColor.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

struct ColorCase {
    const char* text;
    QRgb argb;
};

class SvgColorParses : public ::testing::TestWithParam<ColorCase> { };

TEST_P(SvgColorParses, ReadsTheColour)
{
    const auto color = SvgColor::parse(QString::fromUtf8(GetParam().text));
    // Stops the case here on failure, since the next line dereferences the optional.
    ASSERT_TRUE(color.has_value());
    EXPECT_EQ(color->rgba(), GetParam().argb) << std::hex << color->rgba();
}

// Hex text puts alpha last while QRgb puts it first, so "#11223380" gives 0x80112233. Half values
// round up: 50% of 255 is 127.5, expected as 0x80.
INSTANTIATE_TEST_SUITE_P(Forms, SvgColorParses,
    ::testing::Values(
        ColorCase { "#abc", 0xFFAABBCC },
        ColorCase { "#005691", 0xFF005691 },
        ColorCase { " #B5EAF7 ", 0xFFB5EAF7 },
        ColorCase { "#11223380", 0x80112233 },
        ColorCase { "#abc8", 0x88AABBCC },
        ColorCase { "rgb(255, 0, 0)", 0xFFFF0000 },
        ColorCase { "rgb(100%,50%,0%)", 0xFFFF8000 },
        ColorCase { "rgba(0,0,255,0.5)", 0x800000FF },
        ColorCase { "navy", 0xFF000080 },
        ColorCase { "White", 0xFFFFFFFF },
        ColorCase { "transparent", 0x00000000 }));

TEST(SvgColor, RejectsWhatIsNotAColour)
{
    for (const char* text : { "#12", "#ggg", "bogus", "rgb(1,2)", "rgb(1,2,3", "" })
        EXPECT_FALSE(SvgColor::parse(QString::fromUtf8(text)).has_value()) << text;
}

} // namespace
