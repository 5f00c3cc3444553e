/*
 * Checks the two steps by which style sheet text becomes formatting: looking up a style by
 * selector, then turning its properties into a TextFormat. Text that cannot be read must leave a
 * property unset rather than give it a default, so that an outer format can still supply it. The
 * colour table pins down which spellings are read, and the last tests cover replacing, ordering
 * and clearing styles.
 */
#include "stage/text/StyleSheet.h"

#include <gtest/gtest.h>

using namespace stage;

TEST(StyleSheet, StyleBecomesTheTextFormatItDescribes)
{
    Style style;
    style.fontFamily = QStringLiteral("Arial");
    style.fontSize = 37.5;
    style.color = QStringLiteral("#00a1e2");
    style.fontWeight = QStringLiteral("bold");
    style.fontStyle = QStringLiteral("italic");
    style.textAlign = TextAlign::Center;
    style.leading = 4;
    style.textDecoration = QStringLiteral("underline");
    style.letterSpacing = 1.5;

    const TextFormat format = style.toTextFormat();
    EXPECT_EQ(format.font, QStringLiteral("Arial"));
    EXPECT_EQ(format.size, 37.5);
    EXPECT_EQ(format.color, 0x00a1e2u);
    EXPECT_EQ(format.bold, true);
    EXPECT_EQ(format.italic, true);
    EXPECT_EQ(format.align, TextAlign::Center);
    EXPECT_EQ(format.leading, 4.0);
    EXPECT_EQ(format.underline, true);
    EXPECT_EQ(format.letterSpacing, 1.5);
}

// Unset and false are different results: "navy" and "heavy" are not understood and give no value,
// while "none" is understood and turns the underline off.
TEST(StyleSheet, UnsetAndUnreadablePropertiesStayUnset)
{
    Style style;
    style.color = QStringLiteral("navy");
    style.fontWeight = QStringLiteral("heavy");
    style.textDecoration = QStringLiteral("none");
    const TextFormat format = style.toTextFormat();
    EXPECT_FALSE(format.color);
    EXPECT_FALSE(format.bold);
    EXPECT_FALSE(format.size);
    EXPECT_EQ(format.underline, false);
}

struct ColourCase {
    const char* text;
    // Empty when the text must be refused, which keeps a refusal distinct from black, 0x000000.
    std::optional<std::uint32_t> value;
};

class ColourText : public ::testing::TestWithParam<ColourCase> { };

TEST_P(ColourText, Parses)
{
    EXPECT_EQ(TextFormat::parseColor(QString::fromLatin1(GetParam().text)), GetParam().value);
}

// Surrounding spaces are ignored and three digits are doubled, so #abc reads as 0xaabbcc.
// "#+12345" has the right length, but a sign is no hex digit, though general number parsing would
// take it.
INSTANTIATE_TEST_SUITE_P(Forms, ColourText,
    ::testing::Values(ColourCase { "#005691", 0x005691 }, ColourCase { "#FFFFFF", 0xFFFFFF }, ColourCase { " #B5EAF7 ", 0xB5EAF7 },
        ColourCase { "0x86B240", 0x86B240 }, ColourCase { "#abc", 0xaabbcc }, ColourCase { "005691", std::nullopt },
        ColourCase { "#00569", std::nullopt }, ColourCase { "#+12345", std::nullopt }, ColourCase { "#gg0000", std::nullopt }));

TEST(StyleSheet, SelectorsMatchInAnyCaseAndKeepTheirOrder)
{
    StyleSheet sheet;
    Style a;
    a.fontSize = 10;
    Style b;
    b.fontSize = 20;
    sheet.setStyle(QStringLiteral(".activityDescHeading"), a);
    sheet.setStyle(QStringLiteral("a:link"), b);
    // Differs from the first selector only in case, so it replaces that style with size 20. The
    // name list keeps the first spelling and position and gains no entry.
    sheet.setStyle(QStringLiteral(".ACTIVITYDESCHEADING"), b);

    ASSERT_NE(sheet.getStyle(QStringLiteral(".activitydescheading")), nullptr);
    EXPECT_EQ(sheet.getStyle(QStringLiteral(".activityDescHeading"))->fontSize, 20.0);
    EXPECT_EQ(sheet.styleNames(), (QStringList { QStringLiteral(".activityDescHeading"), QStringLiteral("a:link") }));
    EXPECT_EQ(sheet.getStyle(QStringLiteral(".missing")), nullptr);
}

// Only inequality is checked, so callers may compare revisions to notice a change but should not
// rely on the size of the step.
TEST(StyleSheet, EveryChangeMovesTheRevision)
{
    StyleSheet sheet;
    const auto start = sheet.revision();
    sheet.setStyle(QStringLiteral(".a"), Style {});
    const auto afterSet = sheet.revision();
    EXPECT_NE(afterSet, start);
    sheet.clear();
    EXPECT_NE(sheet.revision(), afterSet);
    EXPECT_TRUE(sheet.styleNames().isEmpty());
    EXPECT_EQ(sheet.getStyle(QStringLiteral(".a")), nullptr);
}
