/*
 * Checks how a format's font name and size become a Qt font. Family lists are split and device
 * names mapped, a layout scale is chosen that turns fractional sizes into whole pixels, and the
 * font is then built at that scale. The substitution checks go through QFontInfo, which reports
 * the font Qt matched, so they depend on the fonts installed.
 */
#include "stage/text/FontResolver.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace stage;

TEST(FontResolver, MapsDeviceGenericNamesAndSplitsLists)
{
    EXPECT_EQ(FontResolver::families(QStringLiteral("Arial")), QStringList { QStringLiteral("Arial") });
    EXPECT_EQ(FontResolver::families(QStringLiteral("_sans")), QStringList { QStringLiteral("sans-serif") });
    EXPECT_EQ(FontResolver::families(QStringLiteral("_serif")), QStringList { QStringLiteral("serif") });
    EXPECT_EQ(FontResolver::families(QStringLiteral("_typewriter")), QStringList { QStringLiteral("monospace") });
    // Spaces and quotes around an entry are stripped, while the space inside 'Helvetica Neue'
    // stays.
    EXPECT_EQ(FontResolver::families(QStringLiteral(" 'Helvetica Neue', Arial ,_sans")),
        (QStringList { QStringLiteral("Helvetica Neue"), QStringLiteral("Arial"), QStringLiteral("sans-serif") }));
    EXPECT_TRUE(FontResolver::families(QString()).isEmpty());
}

TEST(FontResolver, ArialIsDrawnWithItsMetricCompatibleSubstitute)
{
    TextFormat format;
    format.font = QStringLiteral("Arial");
    EXPECT_EQ(QFontInfo(FontResolver::font(format, 1, QFont::PreferNoHinting)).family(), QStringLiteral("Liberation Sans"));
    format.font = QStringLiteral("_sans");
    // Both sides are resolved by Qt, so this holds whichever family the machine uses for
    // sans-serif.
    EXPECT_EQ(QFontInfo(FontResolver::font(format, 1, QFont::PreferNoHinting)).family(), QFontInfo(QFont(QStringLiteral("sans-serif"))).family());
}

struct ScaleCase {
    std::vector<double> sizes;
    int scale;
};

class LayoutScale : public ::testing::TestWithParam<ScaleCase> { };

TEST_P(LayoutScale, IsTheSmallestThatMakesEverySizeWhole)
{
    EXPECT_EQ(FontResolver::layoutScale(GetParam().sizes), GetParam().scale);
}

// 37.5 and 25.25 need 4, giving 150 and 101; 10.05 needs 20, giving 201. The search has bounds:
// 0.001 falls back to 1, and 499.3 gets 4 although 1997.2 is not whole.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutScale,
    ::testing::Values(ScaleCase { { 12, 26 }, 1 }, ScaleCase { { 26, 37.5 }, 2 }, ScaleCase { { 37.5, 25.25 }, 4 },
        ScaleCase { { 10.05 }, 20 }, ScaleCase { { 0.001 }, 1 }, ScaleCase { { 400.5 }, 2 }, ScaleCase { { 499.3 }, 4 }));

TEST(FontResolver, FontIsMadeAtTheLayoutScale)
{
    TextFormat format;
    format.size = 37.5;
    format.bold = true;
    const QFont font = FontResolver::font(format, 2, QFont::PreferNoHinting);
    EXPECT_EQ(font.pixelSize(), 75);
    EXPECT_TRUE(font.bold());
}
