/*
 * Checks how the home screen fills and divides each shape from screenShapes(), partly on the
 * pixels of a rendered frame and partly on the bounds of display objects. The fixture builds the
 * app at the given size, lays a probe for uncovered areas and waits until the screen has arrived,
 * so each test starts from a screen at rest. Expected distances are design pixels times
 * Main::appScale, while swipe lengths are plain screen pixels.
 */
#include "HomeApp.h"
#include "support/ScreenShapes.h"

#include "app/Main.h"
#include "app/view/homescreen/CarouselStepsIndicator.h"
#include "app/view/menu/Menu.h"
#include "stage/text/TextField.h"

#include <gtest/gtest.h>

namespace {
// The home screen on each screen shape, arrived and at rest.
class HomeShapesTest : public ::testing::TestWithParam<QSize> {
protected:
    // Googletest sets the parameter before it constructs the fixture, so GetParam() may be used in
    // the initializer list. The probe goes on before any frame is taken.
    HomeShapesTest()
        : app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam())
    {
        layUncoveredProbe(app.surface());
        app.wait(HomeApp::ARRIVAL_MS + 100);
    }
    // The trail comes in more than one class, so it is found by the start of its class name among
    // the current page's direct children. Gives null when the page has none, which callers must
    // check.
    std::shared_ptr<stage::DisplayObject> waveLine() const
    {
        for (const auto& child : app.home()->currentAsset()->children())
            if (child->className().startsWith(QLatin1String("WaveLine")))
                return child;
        return nullptr;
    }
    QRectF shown(const stage::DisplayObject& object) { return stage::VisibleObjects::visibleBounds(object, app.surface()); }
    // Finds what is on show, so a name that isn't visible gives null, and callers assert before
    // they use the result.
    const stage::DisplayObject* shownObjectNamed(const QString& name)
    {
        return stage::VisibleObjects::topMost(app.surface(), [&](const stage::DisplayObject& o) { return o.name() == name; });
    }

    HomeApp app;
};

TEST_P(HomeShapesTest, TheBackgroundsCoverTheScreenWithHillsDownToTheGrass)
{
    const QImage picture = app.app.shell.frame();
    EXPECT_EQ(uncoveredPixels(picture), 0);
    // Just above the grass, the middle of the screen is hillside, not bare sky.
    const double scale = Main::appScale;
    // A row 118 design pixels above the bottom edge, read across the middle half of the screen:
    // columns 120 to 359 at width 480.
    const int y = static_cast<int>(GetParam().height() - 118 * scale);
    int sky = 0;
    for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x) {
        const QRgb p = picture.pixel(x, y);
        // A pixel counts as sky when blue is at least as strong as green: (120, 180, 230) adds 1,
        // a green hillside pixel adds 0.
        sky += qBlue(p) >= qGreen(p);
    }
    EXPECT_EQ(sky, 0) << "row " << y;
}

TEST_P(HomeShapesTest, NothingIsDrawnOverTheStatusLineOrTheHeartAndTheTrailEndsAboveTheDots)
{
    HomeStatusBar& bar = *app.home()->homeStatusBar();
    for (const auto& text : { std::static_pointer_cast<stage::DisplayObject>(bar.babeNameLabel()), std::static_pointer_cast<stage::DisplayObject>(bar.activitiesCountLabel()) }) {
        // Comparing with an empty list, and not just asking whether it is empty, makes a failure
        // print what lies on top.
        EXPECT_EQ(drawnOver(app.surface(), *text), QStringList()) << text->name().toStdString();
        EXPECT_TRUE(QRectF(QPointF(), GetParam()).contains(text->getBounds(nullptr))) << text->name().toStdString();
    }
    EXPECT_EQ(drawnOver(app.surface(), *bar.achivementBtn()), QStringList());
    const auto trail = waveLine();
    ASSERT_TRUE(trail);
    const QRectF dots = app.home()->carouselStepsIndicator()->getBounds(nullptr);
    // From top to bottom the order is trail, dots, strip, with no overlap between them.
    EXPECT_LT(shown(*trail).bottom(), dots.top());
    // The dots sit over the hills, between the page and the strip.
    EXPECT_LT(dots.bottom(), bar.getBounds(nullptr).top());
    EXPECT_EQ(drawnOver(app.surface(), *app.home()->currentAsset()->bubble()), QStringList());
}

TEST_P(HomeShapesTest, EveryPagesTrailRunsOffTheSideOfTheScreenItFallsTowards)
{
    const QRectF screen(QPointF(), GetParam());
    for (int page = 0; page < 5; ++page) {
        const auto trail = waveLine();
        ASSERT_TRUE(trail) << page;
        const QRectF drawn = shown(*trail);
        // The Up trail falls to the left and any other to the right. Touching the edge is enough,
        // as a trail that stops short of it would end in mid-air.
        if (trail->className() == QLatin1String("WaveLineUpAsset"))
            EXPECT_LE(drawn.left(), screen.left()) << page;
        else
            EXPECT_GE(drawn.right(), screen.right()) << page;
        // 260 is past the swipe limit of 200 and 400 ms outlast the slide. The swipe on the fifth
        // page is refused, which does no harm as the loop ends there.
        app.swipe(-260);
        app.wait(400);
    }
}

TEST_P(HomeShapesTest, PagesAreOneScreenWideAndSlideAScreenApart)
{
    for (const auto& page : app.home()->momentViewRef())
        EXPECT_DOUBLE_EQ(page->width(), GetParam().width());
    const auto& views = app.home()->momentViewRef();
    const double y = GetParam().height() / 2.0;
    // Press and release are 240 pixels apart with no moves between, and the slide starts at the
    // release. 150 ms later both pages are on their way, 350 ms later the new one rests.
    app.surface().pointerPress({ GetParam().width() - 20.0, y });
    app.surface().pointerRelease({ GetParam().width() - 260.0, y });
    app.wait(150);
    EXPECT_NEAR(views[1]->x() - views[0]->x(), GetParam().width(), 0.01);
    app.wait(200);
    EXPECT_EQ(app.home()->currentAsset(), views[1]);
    EXPECT_EQ(uncoveredPixels(app.app.shell.frame()), 0);
}

TEST_P(HomeShapesTest, TheMenuBarSpansTheScreenAndItsButtonsDropIntoSightAndAnswer)
{
    const auto* bar = shownObjectNamed("menuBackground");
    ASSERT_TRUE(bar);
    EXPECT_EQ(shown(*bar), QRectF(0, 0, GetParam().width(), 70 * Main::appScale));
    // The buttons come down when the bar is tapped, so they are looked up after the 600 ms of the
    // drop. Each must then lie wholly on the screen.
    app.tap(bar->getBounds(nullptr).center());
    app.wait(600);
    ASSERT_TRUE(app.app.viewController()->menu()->isExpanded());
    EXPECT_EQ(uncoveredPixels(app.app.shell.frame()), 0);
    for (const char* name : { "homeButton", "settingsButton", "aboutButton", "memoriesButton" }) {
        const auto* button = shownObjectNamed(name);
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(QRectF(QPointF(), GetParam()).contains(button->getBounds(nullptr))) << name;
    }
    // The loop above has already shown that this name is found, so the pointer can be used
    // directly.
    app.tap(shownObjectNamed("settingsButton")->getBounds(nullptr).center());
    EXPECT_EQ(app.requests, QStringList { "settings_screen" });
}

INSTANTIATE_TEST_SUITE_P(Shapes, HomeShapesTest, ::testing::ValuesIn(screenShapes()), shapeName);
}
