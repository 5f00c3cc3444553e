/*
 * Checks the small helpers for wording, tags, dates and display lists. Most are plain functions
 * compared with worked values, but two read the shared DataModel::applicationData, and those tests
 * install a profile and clear it again. AppTestEnvironment supplies the current time where a
 * result depends on it.
 */
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/util/AppTextUtil.h"
#include "app/util/DateManipulation.h"
#include "app/util/StringUtils.h"
#include "app/util/UtilFunc.h"
#include "stage/display/Sprite.h"
#include "support/AppTestEnvironment.h"

#include <gtest/gtest.h>

TEST(AppTextUtil, ResolvesEveryFormByGenderInLowerCase)
{
    struct Case {
        const char* gender;
        QString input;
        QString expected;
    };
    // The matching ignores case but the replacement is in lower case, even at the start of a
    // sentence, so "She/he" becomes "she". A gender other than male or female, or an empty one,
    // leaves the text as it was.
    const Case cases[] = {
        { "male", "Let herself/himself see she/he can.", "Let himself see he can." },
        { "female", "Let herself/himself see she/he can.", "Let herself see she can." },
        { "female", "Hold her/him and her/his toy.", "Hold her and her toy." },
        { "male", "Hold her/him and her/his toy.", "Hold him and his toy." },
        { "female", QString::fromUtf8("She/he\u2019ll smile. SHE/HE laughs."), QString::fromUtf8("she\u2019ll smile. she laughs.") },
        { "male", QString::fromUtf8("<p class=\"x\">Her/His hands</p>"), QString::fromUtf8("<p class=\"x\">his hands</p>") },
        { "", "she/he and her/him stay", "she/he and her/him stay" },
        { "other", "she/he stays", "she/he stays" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppTextUtil::filterGenderCopy(c.input, c.gender), c.expected) << c.gender << " " << c.input.toStdString();
}

TEST(AppTextUtil, ReadsTheGenderOfTheUserData)
{
    AppTestEnvironment env;
    // With no user data the text comes back unchanged instead of failing.
    EXPECT_EQ(AppTextUtil::filterGenderCopy("she/he"), "she/he");
    DataModel::applicationData = std::make_shared<ApplicationData>();
    DataModel::applicationData->babyGender = "male";
    EXPECT_EQ(AppTextUtil::filterGenderCopy("she/he"), "he");
    // The pointer is static and would otherwise carry this profile into later tests.
    DataModel::applicationData.reset();
}

TEST(StringUtils, StripsTagsButNotLoneBracketsOrEntities)
{
    // Only a bracket pair with something in it counts as a tag. Entities are not decoded, a tag
    // may run over a line break, and a missing text gives an empty one.
    EXPECT_EQ(StringUtils::stripTags(QString("<p class=\"activityDescHeading\">Splash &#174; time</p>")), "Splash &#174; time");
    EXPECT_EQ(StringUtils::stripTags(QString("a < b")), "a < b");
    EXPECT_EQ(StringUtils::stripTags(QString("<> stays")), "<> stays");
    EXPECT_EQ(StringUtils::stripTags(QString("<span\nclass=\"x\">two\nlines</span><br/>")), "two\nlines");
    EXPECT_EQ(StringUtils::stripTags(std::nullopt), "");
}

TEST(UtilFunc, CountsDaysToTheNearestDayEitherWay)
{
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    EXPECT_EQ(UtilFunc::countDays(start, start.addSecs(84 * 3600)), 4); // 3.5 goes up
    EXPECT_EQ(UtilFunc::countDays(start, start.addSecs(82 * 3600)), 3);
    // The later date comes first here, unlike in countDays. 61 hours are 2.54 days and give 3,
    // while 59 hours are 2.46 days and give 2.
    EXPECT_EQ(DateManipulation::getDaysBetweenDates(start.addSecs(61 * 3600), start), 3); // 2 days 13 hours
    EXPECT_EQ(DateManipulation::getDaysBetweenDates(start.addSecs(59 * 3600), start), 2);
}

TEST(DateManipulation, WeeksSinceBirthdayRoundTheDaysFirst)
{
    const QDateTime now(QDate(2026, 12, 23), QTime(12, 0));
    AppTestEnvironment env(now);
    DataModel::applicationData = std::make_shared<ApplicationData>();
    // 13 days 11 hours round to 13 days, which hold one full week. Two hours more round to 14 days
    // and give 2. In the same way 6 days 12 hours round up to 7 days and count as one week.
    DataModel::applicationData->birthday = now.addSecs(-(13 * 24 + 11) * 3600);
    EXPECT_EQ(DateManipulation::getBirthdayElapsedWeek(), 1);
    DataModel::applicationData->birthday = now.addSecs(-(13 * 24 + 13) * 3600);
    EXPECT_EQ(DateManipulation::getBirthdayElapsedWeek(), 2);
    DataModel::applicationData->birthday = now.addSecs(-(6 * 24 + 12) * 3600);
    EXPECT_EQ(DateManipulation::getBirthdayElapsedWeek(), 1);
    DataModel::applicationData->birthday = now.addDays(20); // a clock set back: no age yet, never a positive one
    EXPECT_EQ(DateManipulation::getBirthdayElapsedWeek(), 0);
    DataModel::applicationData.reset();
}

TEST(UtilFunc, RemovesChildrenTwoLevelsDeepOnly)
{
    auto root = std::make_shared<stage::Sprite>();
    // The local pointers keep each sprite alive after its removal, so its children and parent can
    // still be examined.
    auto child = root->addChild(std::make_shared<stage::Sprite>());
    auto grandchild = child->addChild(std::make_shared<stage::Sprite>());
    auto greatGrandchild = grandchild->addChild(std::make_shared<stage::Sprite>());
    UtilFunc::removeAllChildsDeep(*root);
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_EQ(child->numChildren(), 0);
    // The grandchild is detached from its parent but keeps its own child, so a deeper tree comes
    // off in intact pieces.
    EXPECT_EQ(grandchild->numChildren(), 1);
    EXPECT_EQ(child->parent(), nullptr);
}
