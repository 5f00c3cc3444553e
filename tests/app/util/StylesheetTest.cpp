/*
 * Builds the application's style sheet at a chosen layout scale and checks its selectors, sizes,
 * colours and alignments. The scale is a static that the sheet reads while it is being built, so
 * the fixture sets it just before building and puts it back after each test. Styles are reached in
 * two ways, by selector through getStyle and directly as members of the sheet.
 */
#include "app/Main.h"
#include "app/util/Stylesheet.h"

#include <gtest/gtest.h>

namespace {

// The sheet reads the layout scale when it is built; put it back for other tests.
class ScaledSheet : public testing::Test {
protected:
    void TearDown() override { Main::appScale = 1; }
    // The order matters: a scale set after the sheet is built would not change its sizes.
    static Stylesheet at(double scale)
    {
        Main::appScale = scale;
        return Stylesheet();
    }
};

} // namespace

TEST_F(ScaledSheet, SelectorsAreRegisteredInTheirOrder)
{
    // Comparing lists checks the order as well as the names. The member activityDescTitle has no
    // entry here, so a sheet member is not necessarily a registered selector.
    const QStringList expected = { ".activityDescHeading", ".activityDescStyle", ".activityDescFactHeader",
        ".activityDescFactBody", ".activityDescSkillsBody", ".activityStepsPicHeader", ".activityListHeader",
        ".activityDescLearnHeader", ".activityDescLearnBody", "a:link", "a:hover", ".modalWindowHeader",
        ".modalWindowBody", ".modalWindowButton", ".homeStatusBarCopy", ".homeStatusBarHeartCopy",
        ".homeStatusBabyWeekAgeCopy" };
    EXPECT_EQ(at(1).styleNames(), expected);
}

TEST_F(ScaledSheet, SizesFollowTheScaleWithFractionsExceptTheHeartBadge)
{
    const Stylesheet sheet = at(1.5);
    struct Case {
        const char* selector;
        double size;
    };
    // At scale 1.5 a size of 44 becomes 66 and one of 25 becomes 37.5, with no rounding. The heart
    // badge stays at 20.
    const Case cases[] = {
        { ".activityDescHeading", 66 },
        { ".modalWindowHeader", 60 },
        { ".modalWindowBody", 42 },
        { ".activityDescFactBody", 37.5 },
        { ".activityDescSkillsBody", 31.5 },
        { ".homeStatusBarHeartCopy", 20 },
    };
    for (const Case& c : cases) {
        const stage::Style* style = sheet.getStyle(QString::fromLatin1(c.selector));
        // An unknown selector gives a null pointer, so the test has to stop here before the style
        // is read.
        ASSERT_NE(style, nullptr) << c.selector;
        EXPECT_DOUBLE_EQ(style->fontSize.value_or(0), c.size) << c.selector;
        EXPECT_EQ(style->fontFamily, QStringLiteral("Arial")) << c.selector;
    }
    EXPECT_DOUBLE_EQ(sheet.activityDescLearnHeader.leading.value_or(0), 4) << "the learn heading's leading is not scaled";
}

TEST_F(ScaledSheet, LinksAreColouredWithoutAFamilyAndUnderlinedOnlyUnderThePointer)
{
    const Stylesheet sheet = at(1.5);
    const stage::Style* link = sheet.getStyle(QStringLiteral("a:link"));
    const stage::Style* hover = sheet.getStyle(QStringLiteral("a:hover"));
    ASSERT_TRUE(link && hover);
    EXPECT_EQ(link->color, QStringLiteral("#0087cc"));
    EXPECT_EQ(link->textDecoration, QStringLiteral("none"));
    EXPECT_EQ(hover->textDecoration, QStringLiteral("underline"));
    // Family and size are left unset, not set to empty or 0, so a link brings no font of its own.
    EXPECT_FALSE(link->fontFamily.has_value());
    EXPECT_FALSE(link->fontSize.has_value());
}

TEST_F(ScaledSheet, DialogTextIsCentredAndBoldWhereTheDesignSays)
{
    const Stylesheet sheet = at(1);
    EXPECT_EQ(sheet.modalWindowHeader.textAlign, stage::TextAlign::Center);
    EXPECT_EQ(sheet.modalWindowHeader.fontWeight, QStringLiteral("bold"));
    EXPECT_EQ(sheet.modalWindowBody.textAlign, stage::TextAlign::Center);
    EXPECT_EQ(sheet.modalWindowBody.fontWeight, QStringLiteral("normal"));
    // This style sets no alignment at all, which differs from setting it to left.
    EXPECT_FALSE(sheet.activityDescTitle.textAlign.has_value());
    EXPECT_EQ(sheet.homeStatusBarHeartCopy.color, QStringLiteral("#86B240"));
}
