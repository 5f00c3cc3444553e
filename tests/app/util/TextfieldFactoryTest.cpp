/*
 * Creates HTML text fields through the factory and checks the box they end up with: its width, its
 * height, its position and its flags. The tests share one sheet built at scale 1, and most rely on
 * the options they leave out keeping their defaults. Expected heights are put together from the
 * field's own line metrics, so they do not depend on a particular font.
 */
#include "app/Main.h"
#include "app/util/Stylesheet.h"
#include "app/util/TextfieldFactory.h"

#include <gtest/gtest.h>

namespace {

// The scale is set before the sheet is built, because the sheet reads it then and another test may
// have left a different one.
std::shared_ptr<const stage::StyleSheet> sheet()
{
    Main::appScale = 1;
    return std::make_shared<Stylesheet>();
}

const QString twoLines = QStringLiteral("<p class=\"modalWindowBody\">One<br>two</p>");

} // namespace

TEST(TextfieldFactory, DefaultsGiveAWrappedFieldAsHighAsItsTwoLines)
{
    const auto field = TextfieldFactory::createHtmlTextField(twoLines, sheet());
    ASSERT_EQ(field->numLines(), 2);
    // 100 is the width a field gets when none is asked for.
    EXPECT_DOUBLE_EQ(field->boxWidth(), 100);
    const stage::LineMetrics first = field->lineMetrics(0);
    const stage::LineMetrics second = field->lineMetrics(1);
    // The last line's leading is left out; the box adds a 2-pixel gutter on each side.
    EXPECT_DOUBLE_EQ(field->boxHeight(), first.height + second.ascent + second.descent + 4);
    EXPECT_TRUE(field->wordWrap());
    EXPECT_TRUE(field->multiline());
    EXPECT_TRUE(field->mouseEnabled());
    EXPECT_EQ(field->autoSize(), stage::AutoSize::Left);
}

TEST(TextfieldFactory, AFractionalWidthIsCutTowardZero)
{
    const auto field = TextfieldFactory::createHtmlTextField(twoLines, sheet(), { .width = 399.6 });
    EXPECT_DOUBLE_EQ(field->boxWidth(), 399);
}

TEST(TextfieldFactory, LongTextWrapsAtTheWidthAndTheHeightGrowsToFit)
{
    const QString longText = QStringLiteral("<p class=\"modalWindowBody\">") + QStringLiteral("word ").repeated(40)
        + QStringLiteral("</p>");
    const auto field = TextfieldFactory::createHtmlTextField(longText, sheet(), { .width = 200 });
    // A loose bound, because the number of lines depends on the font's widths.
    EXPECT_GT(field->numLines(), 3);
    EXPECT_DOUBLE_EQ(field->boxWidth(), 200);
    EXPECT_DOUBLE_EQ(field->boxHeight(), field->textHeight() + 4);
    EXPECT_LE(field->textWidth(), 200);
}

TEST(TextfieldFactory, TheAlignmentOnlyDecidesWhichEdgeStaysWhileTheFirstTextIsSet)
{
    struct Case {
        stage::AutoSize align;
        double expectedX; // where a 100-wide unwrapped field's box starts after its text
    };
    const QString line = QStringLiteral("<p class=\"modalWindowHeader\">A header wider than a hundred</p>");
    // Shows how wide the box becomes without wrapping. If it ends at 160 it has grown by 60, so
    // the left edge stays at 0 for left, moves to -30 for centre and to -60 for right.
    const auto reference = TextfieldFactory::createHtmlTextField(line, sheet(), { .wordWrap = false });
    const double grown = reference->boxWidth() - 100;
    // Without growth the alignments would give the same x and the cases would prove nothing.
    ASSERT_GT(grown, 0);
    const Case cases[] = { { stage::AutoSize::Left, 0 }, { stage::AutoSize::Center, -grown / 2 }, { stage::AutoSize::Right, -grown },
        { stage::AutoSize::None, 0 } };
    for (const Case& c : cases) {
        const auto field = TextfieldFactory::createHtmlTextField(line, sheet(), { .txtAlign = c.align, .wordWrap = false });
        EXPECT_NEAR(field->x(), c.expectedX, 0.5) << int(c.align);
        // Whatever alignment was asked for, the finished field is left aligned, so text set later
        // grows to the right.
        EXPECT_EQ(field->autoSize(), stage::AutoSize::Left) << int(c.align);
    }
}

TEST(TextfieldFactory, PointerInputCanBeTurnedOff)
{
    EXPECT_FALSE(TextfieldFactory::createHtmlTextField(twoLines, sheet(), { .mouseEnabled = false })->mouseEnabled());
}
