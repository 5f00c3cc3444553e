#include "HomeWindow.h"
#include "app/control/EventController.h"
#include "app/util/glidekit/events/SwipeEvent.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/menu/Menu.h"
#include "stage/tween/TweenEngine.h"
#include "support/MomentTurnTimes.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/resource.h>

namespace {

// How late a timing may show in a window on a busy machine; only its lower
// bound is exact.
constexpr double LATE_MS = 1000;

// The app in its window on a returning user's home screen, once the home
// screen's first turn is over and nothing moves.
struct IdleWindowDeviceTest : ::testing::Test, HomeWindow {
    void SetUp() override
    {
        ASSERT_TRUE(openAtHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return home() && restsOnItsStaticBubble(); }, 15000));
    }
    HomeScreen* home() const { return dynamic_cast<HomeScreen*>(root->currentScreen().get()); }
    bool restsOnItsStaticBubble() const
    {
        const auto& view = home()->currentAsset();
        return view->bubble()->parent() == view.get() && stage::TweenEngine::playingCount() == 0;
    }
    stage::RunLoop& loop() { return app->shell().loop(); }
    QPoint onWindow(QPointF stagePoint) { return app->shell().window().toWindow(QRectF(stagePoint, QSizeF())).topLeft().toPoint(); }

    // Qt's own event loop for a while: no polling by the test that would wake the thread.
    static void runEventsFor(int ms)
    {
        QEventLoop events;
        QTimer::singleShot(ms, &events, &QEventLoop::quit);
        events.exec();
    }
    static long voluntarySwitchesOfThisThread()
    {
        rusage usage {};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    }
};

} // namespace

// The app thread sleeps while nothing changes: the frame ticks of the old
// loop (60 a second) are gone. The counts are printed, not held to a number,
// but for a bound on frame ticks that a loop ticking always would break.
TEST_F(IdleWindowDeviceTest, TheHomeScreenAtRestTicksNoFramesAndWakesSeldom)
{
    constexpr int SECONDS = 10;
    const auto frames = loop().frameCount();
    const long switches = voluntarySwitchesOfThisThread();
    runEventsFor(SECONDS * 1000);
    const auto framesTicked = loop().frameCount() - frames;
    const long wakeUps = voluntarySwitchesOfThisThread() - switches;
    std::cout << "idle home window, " << SECONDS << " s: " << wakeUps << " wake-ups of the app thread ("
              << static_cast<double>(wakeUps) / SECONDS << " a second), " << framesTicked << " frame ticks" << std::endl;
    RecordProperty("idleWakeUps", static_cast<int>(wakeUps));
    RecordProperty("idleFrameTicks", static_cast<int>(framesTicked));
    EXPECT_LT(framesTicked, 6u * SECONDS);
}

// Timings that start while the loop sleeps come on time in the window: the
// menu folds three seconds after its tap, and a page shown again turns a
// second after its slide and holds its back face two and a half seconds.
TEST_F(IdleWindowDeviceTest, TimingsStartedWhileTheLoopSleepsComeOnTime)
{
    runEventsFor(500);
    ASSERT_FALSE(loop().framesWanted());

    const auto& menu = root->menu();
    std::optional<double> folded;
    const stage::Subscription sampler = loop().onFrame([&] {
        if (!folded && !menu->isExpanded())
            folded = loop().now();
    }, stage::RunLoop::Ticking::Follow);
    // Read before the tap, so the time measured is never short.
    const double tapped = loop().now();
    QTest::mouseClick(&app->shell().window(), Qt::LeftButton, {}, onWindow({ 240, 35 }));
    ASSERT_TRUE(menu->isExpanded());
    ASSERT_TRUE(QTest::qWaitFor([&] { return folded.has_value(); }, 10000));
    EXPECT_GE(*folded - tapped, Menu::COLLAPSE_DELAY_MS);
    EXPECT_LT(*folded - tapped, Menu::COLLAPSE_DELAY_MS + LATE_MS);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restsOnItsStaticBubble(); }, 5000));
    runEventsFor(500);
    ASSERT_FALSE(loop().framesWanted());

    const auto swipe = [&](double fromX, double toX) {
        QTest::mousePress(&app->shell().window(), Qt::LeftButton, {}, onWindow({ fromX, 48 }));
        QTest::mouseMove(&app->shell().window(), onWindow({ (fromX + toX) / 2, 48 }));
        QTest::mouseRelease(&app->shell().window(), Qt::LeftButton, {}, onWindow({ toX, 48 }));
    };
    std::optional<double> slidBack;
    const auto first = home()->currentAsset();
    swipe(460, 160);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home()->assetIndex() == 1 && !stage::TweenEngine::playingCount(); }, 5000));
    const stage::Subscription swipeEnd = EventController::getInstance().on<SwipeEvent>(
        SwipeEvent::HORIZONTAL_SWIPE_END, [&](SwipeEvent&) { slidBack = loop().now(); });
    MomentTurnTimes turn(*first, loop());
    swipe(20, 320);
    ASSERT_TRUE(QTest::qWaitFor([&] { return turn.backLeft.has_value(); }, 15000));
    ASSERT_TRUE(slidBack && turn.flipStarted && turn.backShown);
    std::cout << "after a sleep, in the window: the menu folded " << *folded - tapped << " ms after its tap, the page turned "
              << *turn.flipStarted - *slidBack << " ms after its slide and held its back face " << *turn.backLeft - *turn.backShown
              << " ms" << std::endl;
    // The slide's end is read just after the home screen heard it: a few microseconds late.
    EXPECT_GE(*turn.flipStarted - *slidBack, HomeScreen::FLIP_DELAY * 1000 - 0.5);
    EXPECT_LT(*turn.flipStarted - *slidBack, HomeScreen::FLIP_DELAY * 1000 + LATE_MS);
    EXPECT_GE(*turn.backLeft - *turn.backShown, MomentView::BACK_FACE_HOLD * 1000);
    EXPECT_LT(*turn.backLeft - *turn.backShown, MomentView::BACK_FACE_HOLD * 1000 + LATE_MS);
}
