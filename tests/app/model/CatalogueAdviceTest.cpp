#include "app/model/data/ConfigurationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "support/AppTestEnvironment.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

// What the shipped catalogue tells a parent, read as a nurse would check it:
// advice that depends on the baby's stage says so where it is given.
namespace {

class CatalogueAdvice : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogue.load();
        ASSERT_TRUE(catalogue.loadError().isEmpty()) << catalogue.loadError().toStdString();
    }

    // Everything a parent reads of an activity, without markup, in one text.
    static QString allText(const ActivityData& a)
    {
        QString text = QStringList { a.title, a.description, a.fact, a.learn, a.skills }.join(QLatin1Char(' '));
        text += QLatin1Char(' ') + a.steps.join(QLatin1Char(' ')) + QLatin1Char(' ') + a.milestones.join(QLatin1Char(' '));
        text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
        text.replace(QStringLiteral("&#176;"), QStringLiteral("°"));
        text.replace(QStringLiteral("&#8217;"), QStringLiteral("’"));
        return text.simplified();
    }
    // The description and the steps: what the parent does.
    static QString whatToDo(const ActivityData& a)
    {
        return (a.description + QLatin1Char(' ') + a.steps.join(QLatin1Char(' '))).toLower();
    }
    const ActivityData& activity(const char* id) const
    {
        for (const auto& a : catalogue.activities)
            if (a->id == QLatin1String(id))
                return *a;
        ADD_FAILURE() << "no activity " << id;
        static const ActivityData none;
        return none;
    }

    AppTestEnvironment env;
    ConfigurationData catalogue;
};

} // namespace

TEST_F(CatalogueAdvice, TheTubBathOfTheYoungestWaitsForTheCordStump)
{
    const ActivityData& floatInTub = activity("11");
    EXPECT_TRUE(floatInTub.title.contains("Warm Water Float"));
    EXPECT_TRUE(whatToDo(floatInTub).contains("once the cord stump has fallen off")) << floatInTub.description.toStdString();
    // Every bath of the youngest group in a tub says so, not only this one.
    for (const auto& a : catalogue.activities) {
        if (a->ageGroup == AgeGroup::ZERO_TO_THREE_MONTHS && whatToDo(*a).contains("tub")) {
            SCOPED_TRACE(a->id.toStdString());
            EXPECT_TRUE(whatToDo(*a).contains("once the cord stump has fallen off"));
        }
    }
}

TEST_F(CatalogueAdvice, FingerFoodIsOfferedOnlyOnceSolidsHaveStarted)
{
    const ActivityData& pincer = activity("52");
    EXPECT_TRUE(pincer.title.contains("Pincer Practice"));
    int offersFood = 0;
    for (const auto& a : catalogue.activities) {
        const QString todo = whatToDo(*a);
        if (!todo.contains("puff") && !todo.contains("snack"))
            continue;
        ++offersFood;
        SCOPED_TRACE(a->id.toStdString());
        EXPECT_EQ(a->ageGroup, AgeGroup::SIX_TO_TWELVE_MONTHS);
        EXPECT_TRUE(todo.contains("once your baby has started solids"));
    }
    EXPECT_GE(offersFood, 1);
}

TEST_F(CatalogueAdvice, EveryFahrenheitTemperatureHasItsCelsiusBeside)
{
    static const QRegularExpression fahrenheit(QStringLiteral("(\\d+)\\s*°F"));
    static const QRegularExpression celsiusNext(QStringLiteral("^\\s*\\((\\d+)\\s*°C\\)"));
    int temperatures = 0;
    for (const auto& a : catalogue.activities) {
        const QString text = allText(*a);
        for (auto it = fahrenheit.globalMatch(text); it.hasNext();) {
            const auto f = it.next();
            ++temperatures;
            SCOPED_TRACE(a->id.toStdString() + ": " + f.captured(0).toStdString());
            const auto c = celsiusNext.match(text.mid(f.capturedEnd()));
            ASSERT_TRUE(c.hasMatch()) << text.mid(f.capturedEnd(), 20).toStdString();
            EXPECT_EQ(c.captured(1).toInt(), static_cast<int>(std::lround((f.captured(1).toInt() - 32) * 5 / 9.0)));
        }
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("°(?![FC])")))) << a->id.toStdString();
    }
    EXPECT_GE(temperatures, 1);
}

// Bath seats and rings are no place for a baby who cannot yet sit, and no safety device for one who can.
TEST_F(CatalogueAdvice, NoBathSeatIsOfferedBeforeSixMonths)
{
    for (const auto& a : catalogue.activities) {
        if (a->ageGroup == AgeGroup::SIX_TO_TWELVE_MONTHS)
            continue;
        SCOPED_TRACE(a->id.toStdString());
        EXPECT_FALSE(whatToDo(*a).contains("bath seat"));
    }
}
