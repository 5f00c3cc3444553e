/*
 * Checks the layout of the activity list, the description and the all-activities screen on each
 * screen shape. The fixture opens the play-time list and waits for it to arrive, and each test
 * then measures that list or goes on from it to another screen. Backgrounds and the bottom bar are
 * held to the full screen, while bubbles and the description card are held to Main::guiFrame().
 */
#include "ActivityApp.h"
#include "support/ScreenShapes.h"

#include "app/Main.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "app/view/activity/ActivityAllScreen.h"
#include "app/view/activity/ActivityDescriptionScreen.h"
#include "app/view/activity/ActivityList.h"

#include <gtest/gtest.h>

namespace {
// The list and the description of the shipped catalogue on each screen shape, arrived and at rest.
class ActivityShapesTest : public ::testing::TestWithParam<QSize> {
protected:
    // At 200 days the baby is in the oldest group, 6-12 months, so the list takes in the younger
    // groups' activities as well.
    ActivityShapesTest()
        : app(200, GetParam())
    {
        layUncoveredProbe(app.surface());
        app.request(DataModel::ACTIVITY_LIST, QVariantMap { { QStringLiteral("momentType"), QStringLiteral("play time") } });
        // Positions are only meaningful once the slide is over; bounds read earlier would be those
        // of a screen still moving.
        app.wait(ActivityApp::SLIDE_MS);
    }
    // The whole screen in pixels from the origin, as opposed to the frame that the content has to
    // keep to.
    QRectF screen() const { return QRectF(QPointF(), QSizeF(GetParam())); }

    ActivityApp app;
};
}

TEST_P(ActivityShapesTest, TheListCoversTheScreenAndKeepsItsColumnInTheFrame)
{
    auto* list = app.newest<ActivityList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(uncoveredPixels(app.app.shell.frame()), 0);
    const QRectF frame = Main::guiFrame();
    // The list hangs from the top bar, whatever the screen's height.
    EXPECT_NEAR(list->headerIcon()->getBounds(nullptr).top(), 100 * Main::appScale, 0.01);
    // An empty result means that nothing is drawn over the header line.
    EXPECT_EQ(drawnOver(app.surface(), *list->headerLine()), QStringList());
    for (const auto& bubble : list->activitiesRef()) {
        const QRectF b = bubble->getBounds(nullptr);
        EXPECT_GE(b.left(), frame.left());
        EXPECT_LE(b.right(), frame.right());
    }
}

TEST_P(ActivityShapesTest, TheDescriptionCoversTheScreenWithItsBarAcrossTheBottom)
{
    auto* list = app.newest<ActivityList>();
    ASSERT_TRUE(list);
    // The description is reached by tapping the first bubble, so this test also depends on the
    // list being in place and tappable.
    app.tap(*list->activitiesRef()[0]);
    app.wait(ActivityApp::SLIDE_MS);
    auto* description = app.newest<ActivityDescriptionScreen>();
    ASSERT_TRUE(description);
    EXPECT_EQ(uncoveredPixels(app.app.shell.frame()), 0);
    const QRectF frame = Main::guiFrame();
    const QRectF card = description->background()->getBounds(nullptr);
    EXPECT_GE(card.left(), frame.left());
    EXPECT_LE(card.right(), frame.right());
    const QRectF bar = description->bottomNavigation()->bar()->getBounds(nullptr);
    // The bar may overhang the sides but must not fall short of them, whereas its bottom has to
    // meet the screen's edge within a hundredth of a pixel.
    EXPECT_LE(bar.left(), 0);
    EXPECT_GE(bar.right(), screen().width());
    EXPECT_NEAR(bar.bottom(), screen().height(), 0.01);
    EXPECT_TRUE(screen().contains(description->bottomNavigation()->playButton()->getBounds(nullptr)));
    for (const auto& text : { description->titleField(), description->descriptionField() })
        EXPECT_EQ(drawnOver(app.surface(), *text), QStringList()) << text->text().left(20).toStdString();
}

TEST_P(ActivityShapesTest, AllActivitiesScrollsToTheEndOfItsCardAboveTheScreensBottomEdge)
{
    app.request(DataModel::ACTIVITY_ALL, {});
    app.wait(ActivityApp::SLIDE_MS);
    auto* all = app.newest<ActivityAllScreen>();
    ASSERT_TRUE(all);
    // The window runs down to the screen's bottom edge, not past it.
    const QRectF window = all->scroller()->getBounds(nullptr);
    EXPECT_NEAR(window.bottom(), screen().bottom(), 0.5);
    all->scroller()->setScrollY(all->scroller()->maxScroll());
    const QRectF card = all->card()->getBounds(nullptr);
    EXPECT_LE(card.bottom(), screen().bottom() + 0.5);
    // Together with the check above, this keeps the end of the card in a narrow band. At a scale
    // of 1.5 it lies less than 30 pixels above the screen's bottom and at most half a pixel below
    // it.
    EXPECT_GT(card.bottom(), screen().bottom() - 20 * Main::appScale);
    EXPECT_EQ(uncoveredPixels(app.app.shell.frame()), 0);
}

// Runs every TEST_P above once for each shape, with shapeName supplying the suffix that tells the
// runs apart.
INSTANTIATE_TEST_SUITE_P(Shapes, ActivityShapesTest, ::testing::ValuesIn(screenShapes()), shapeName);
