#include "OpenSteps.h"

#include "app/Main.h"
#include "app/model/data/ApplicationData.h"
#include "app/util/AppTextUtil.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "app/view/activity/ActivityCarouselIndicator.h"
#include "app/view/activity/ActivityDivider.h"
#include "app/view/activity/ActivityHeader.h"
#include "app/view/activity/PictureTakeDeleteModule.h"
#include "stage/text/TextField.h"
#include "support/ScreenShapes.h"
#include "support/TestFiles.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
QString label(const stage::MovieClip& item, const char* name)
{
    return item.child<stage::TextField>(QString::fromLatin1(name))->text();
}

QString handOffs(const ActivityApp& app)
{
    return QString::fromStdString(app.app.handOffs());
}

QRectF bounds(const stage::DisplayObject& object)
{
    return object.getBounds(nullptr);
}

// The steps of each kind of activity on every screen shape.
class ActivityStepScreenShapesTest : public ::testing::TestWithParam<QSize> { };
}

TEST_P(ActivityStepScreenShapesTest, StepsAreNumberedInCatalogueOrderUnderTheHeaderOnACardWithinTheFrame)
{
    for (const char* id : { "1", "21" }) {
        SCOPED_TRACE(id);
        ActivityApp app(49, GetParam());
        const auto activity = app.activity(QString::fromLatin1(id));
        ActivityStepScreen* steps = openSteps(app, activity);
        ASSERT_TRUE(steps);
        const double scale = Main::appScale;
        const QRectF frame = Main::guiFrame();

        // The card: the frame's width less 38, centred on the screen.
        const QRectF card = bounds(*steps->card());
        EXPECT_NEAR(card.width(), frame.width() - 38 * scale, 1.5);
        EXPECT_NEAR(card.center().x(), GetParam().width() / 2.0, 1);

        // One item a step, numbered from 1, each showing its step with the baby's pronouns.
        const auto& items = steps->stepItems();
        ASSERT_EQ(static_cast<qsizetype>(items.size()), activity->steps.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(label(*items[i], "numLabel"), QString::number(i + 1));
            EXPECT_EQ(label(*items[i], "label"), AppTextUtil::filterGenderCopy(activity->steps[static_cast<qsizetype>(i)], "female"));
            EXPECT_FALSE(label(*items[i], "label").contains("/"));
            EXPECT_FALSE(items[i]->mouseEnabled());
        }
        // Stacked in order 14 apart (rounded up), the first 10 below the header's rule.
        const double dividerBottom = bounds(*steps->header()->divider()).bottom();
        EXPECT_NEAR(items.front()->y(), 0, 0.001);
        EXPECT_NEAR(bounds(*items.front()).top(), dividerBottom + 10 * scale, 1.5);
        for (std::size_t i = 1; i < items.size(); ++i)
            EXPECT_EQ(items[i]->y(), std::ceil(items[i - 1]->y() + items[i - 1]->height() + 14 * scale)) << i;
        // The card reaches 80 below its lowest part: an applet's last step, or the photo area.
        const auto& lowest = activity->isApplet ? static_cast<const stage::DisplayObject&>(*items.back()) : *steps->pictureTakeDeleteModule();
        EXPECT_NEAR(card.bottom(), bounds(lowest).bottom() + 80 * scale, 1.5);

        // The title beside the icon, centred on it but clear of the indicator (at step 2, 20 in
        // from the card's right), and 10 in from the card's right.
        const ActivityHeader& header = *steps->header();
        const QRectF icon = bounds(*header.icon());
        const QRectF title = bounds(*header.title());
        const QRectF indicator = bounds(*header.indicator());
        EXPECT_NEAR(icon.left(), card.left() + 10 * scale, 1);
        EXPECT_NEAR(title.left(), icon.right() + 10 * scale, 1);
        EXPECT_NEAR(title.right(), card.right() - 10 * scale, 1.5);
        EXPECT_NEAR(title.center().y(), icon.center().y(), 1);
        EXPECT_GE(title.top(), indicator.bottom() - 0.01);
        EXPECT_EQ(header.indicator()->step(), 2);
        EXPECT_NEAR(indicator.right(), card.right() - 20 * scale, 1.5);
        EXPECT_NEAR(indicator.top(), card.top() + 16 * scale, 1);
        EXPECT_TRUE(drawnOver(app.surface(), *header.title()).isEmpty());

        // Below the menu bar, and the bar's one button is on the screen.
        EXPECT_NEAR(card.top(), 110 * scale, 1);
        const auto& bar = *steps->bottomNavigation();
        EXPECT_FALSE(bar.playButton()->visible());
        EXPECT_EQ(bar.doneButton()->visible(), !activity->isApplet);
        EXPECT_EQ(bar.nextButton()->visible(), activity->isApplet);
        const QRectF button = bounds(activity->isApplet ? *bar.nextButton() : *bar.doneButton());
        EXPECT_TRUE(QRectF(QPointF(), QSizeF(GetParam())).contains(button));
        // Nothing is drawn over the steps where they show.
        for (const auto& item : items) {
            if (bounds(*item).bottom() < bounds(*bar.bar()).top() - 20 * scale) {
                EXPECT_TRUE(drawnOver(app.surface(), *item).isEmpty()) << drawnOver(app.surface(), *item).join(' ').toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ActivityStepScreenShapesTest, ::testing::Values(QSize(480, 800), QSize(720, 1280), QSize(600, 800), QSize(1080, 2400)), shapeName);

TEST(ActivityStepScreen, ATitleOfThreeLinesStaysCentredOnTheIcon)
{
    ActivityApp app;
    const auto activity = retitled(app, "1", "Tummy Time Hello Again Today");
    ActivityStepScreen* steps = openSteps(app, activity);
    ASSERT_TRUE(steps);
    // Only the description lowers a title of three lines.
    ASSERT_EQ(steps->header()->title()->numLines(), 3);
    EXPECT_NEAR(bounds(*steps->header()->title()).center().y(), bounds(*steps->header()->icon()).center().y(), 1);
}

TEST(ActivityStepScreen, NextLeadsAnAppletToItsOwnScreenWithoutSavingAndIsTrackedAsDone)
{
    ActivityApp app;
    const auto activity = app.activity("21");
    ActivityStepScreen* steps = openSteps(app, activity);
    ASSERT_TRUE(steps);
    const QString dataFile = DataModel::applicationData->filePath();
    const QByteArray before = TestFiles::contentOf(dataFile);
    app.tap(*steps->bottomNavigation()->nextButton());
    EXPECT_EQ(app.requests, QStringList { "activity_funny_face" });
    EXPECT_EQ(std::any_cast<std::shared_ptr<ActivityData>>(app.lastRequest->data), activity);
    EXPECT_TRUE(handOffs(app).contains("analytics event Copycat Faces | Done\n"));
    app.wait(1000);
    EXPECT_EQ(TestFiles::contentOf(dataFile), before);
    EXPECT_TRUE(app.app.viewController()->modalWindows().empty());
}

TEST(ActivityStepScreen, APronounChangeSavedMeanwhileShowsInTheStepsAndTheStepsBelowFollow)
{
    ActivityApp app;
    // A step that is much shorter for a boy: the step under it must move up.
    auto activity = copyOf(app, "1");
    activity->steps[0] = QStringLiteral("she/he ").repeated(40);
    ActivityStepScreen* steps = openSteps(app, activity);
    ASSERT_TRUE(steps);
    const auto& items = steps->stepItems();
    const double firstHeight = items[0]->height();
    EXPECT_TRUE(label(*items[0], "label").startsWith("she she"));

    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Leo", "male", "9", 14, 2026));
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(label(*items[i], "label"), AppTextUtil::filterGenderCopy(activity->steps[static_cast<qsizetype>(i)], "male"));
    EXPECT_LT(items[0]->height(), firstHeight);
    EXPECT_EQ(items[1]->y(), std::ceil(items[0]->y() + items[0]->height() + 14 * Main::appScale));
    // The photo area follows the steps, and the card follows it.
    const QRectF module = bounds(*steps->pictureTakeDeleteModule());
    EXPECT_NEAR(module.top(), bounds(*items.back()).bottom() + (10 + 2 + 10) * Main::appScale, 1.5);
    EXPECT_NEAR(bounds(*steps->card()).bottom(), module.bottom() + 80 * Main::appScale, 1.5);
    // The scroller knows the shorter content.
    EXPECT_EQ(steps->scroller()->maxScroll(),
        std::max(0.0, std::round(bounds(*steps->card()).bottom() - steps->scroller()->height())));
}

TEST(ActivityStepScreen, ALongStepScrollsClearOfTheBar)
{
    ActivityApp app;
    auto activity = copyOf(app, "1");
    for (int i = 0; i < 8; ++i)
        activity->steps << activity->steps[i];
    ActivityStepScreen* steps = openSteps(app, activity);
    ASSERT_TRUE(steps);
    EXPECT_GT(steps->scroller()->maxScroll(), 0);
    steps->scroller()->setScrollY(steps->scroller()->maxScroll());
    // Scrolled to the end, the last step stands above the bar's buttons.
    EXPECT_LT(bounds(*steps->stepItems().back()).bottom(), bounds(*steps->bottomNavigation()->doneButton()).top());
}

TEST(ActivityStepScreen, GoingBackTakesTheScreenApartAndItNoLongerListens)
{
    ActivityApp app;
    ASSERT_TRUE(openSteps(app, "1"));
    // Held here past the navigation's dispose, to see what is left of it.
    const std::shared_ptr<ScreenBase> screen = app.app.viewController()->screenQueue().back();
    app.goBack();
    auto* steps = dynamic_cast<ActivityStepScreen*>(screen.get());
    EXPECT_FALSE(screen->parent());
    EXPECT_EQ(steps->numChildren(), 0);
    EXPECT_TRUE(steps->stepItems().empty());
    EXPECT_FALSE(steps->scroller());
    EXPECT_FALSE(steps->bottomNavigation());
    // A later save reaches nothing of it (a sanitizer build sees any touch).
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Leo", "male", "9", 14, 2026));
    EXPECT_EQ(steps->numChildren(), 0);
}
