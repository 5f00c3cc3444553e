#include "HomeApp.h"

#include "app/view/menu/Menu.h"
#include "shell/headless/TreeDump.h"
#include "support/MomentTurnTimes.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct ShownFrame {
    double at;
    QByteArray tree;
};

// The app from its start through its home screen's first turn, a long rest,
// the menu opened and folding by itself, a swipe to the next page and its
// turn, and a slow drag across the carousel; every frame's tree as it is
// shown, on a loop that ticks only when needed or on one that ticks always.
std::vector<ShownFrame> framesOfAVisit(bool alwaysTicking)
{
    const QDateTime now(QDate(2026, 12, 23), QTime(9, 30));
    AppHarness app(now);
    writeSavedProfile(app.storagePath(), now);
    DataModel::reset();
    stage::RunLoop& loop = app.shell.runLoop();
    stage::Stage& stage = app.shell.stage();
    const stage::Subscription always = alwaysTicking ? loop.holdFrames() : stage::Subscription();
    std::vector<ShownFrame> frames;
    const stage::Subscription shown = loop.onAfterFrame([&] { frames.push_back({ loop.now(), headless::TreeDump::toJson(stage) }); });
    app.start();
    app.wait(7000);
    app.wait(10000);
    stage.pointerPress({ 240, 35 });
    stage.pointerRelease({ 240, 35 });
    app.wait(4321.5);
    stage.pointerPress({ 460, 48 });
    stage.pointerRelease({ 160, 48 });
    app.wait(6000);
    stage.pointerPress({ 100, 400 });
    for (int step = 1; step <= 30; ++step) {
        app.wait(7.3);
        stage.pointerMove({ 100 + 5.0 * step, 400 - 3.0 * step });
    }
    stage.pointerRelease({ 250, 310 });
    app.wait(3000);
    return frames;
}

} // namespace

// A loop that sleeps between the frames something needs shows, at every frame
// of a loop that ticks always, just what that loop shows: every timing stays.
TEST(HomeIdle, ASleepingLoopShowsAtEveryFrameWhatAnAlwaysTickingLoopShows)
{
    const auto sleeping = framesOfAVisit(false);
    const auto ticking = framesOfAVisit(true);
    ASSERT_FALSE(sleeping.empty());
    ASSERT_GT(ticking.size(), 60u * 30u);
    EXPECT_LT(sleeping.size(), ticking.size() / 2);
    std::size_t shown = 0;
    std::size_t matched = 0;
    for (const ShownFrame& frame : ticking) {
        // What the sleeping loop shows at this frame's time: its latest frame by then.
        while (shown + 1 < sleeping.size() && sleeping[shown + 1].at <= frame.at + 1e-9)
            ++shown;
        ASSERT_LE(sleeping[shown].at, frame.at + 1e-9) << "a frame before the first of the sleeping loop at " << frame.at;
        if (std::abs(sleeping[shown].at - frame.at) <= 1e-9)
            ++matched;
        ASSERT_EQ(sleeping[shown].tree, frame.tree) << "at " << frame.at << " ms";
    }
    EXPECT_EQ(matched, sleeping.size()) << "frames of the sleeping loop that an always ticking loop has not";
}

// After its first turn the home screen ticks no frame at all until it is
// touched, and the first frame after the touch comes at the next frame time.
TEST(HomeIdle, TheRestingHomeScreenTicksNoFrameUntilATapWakesIt)
{
    HomeApp app;
    app.wait(5000);
    stage::RunLoop& loop = app.app.shell.runLoop();
    const auto rested = loop.frameCount();
    app.wait(10000);
    EXPECT_EQ(loop.frameCount(), rested);
    EXPECT_TRUE(std::isinf(loop.nextDueTime()));

    app.app.wait(1000.0 / 60 * 0.5);
    app.tap({ 240, 35 });
    EXPECT_NEAR(loop.nextDueTime(), 15000 + 2000 + 1000.0 / 60, 1e-6);
}

// The app's own timings (the menu's collapse, ...), each started while the loop was asleep, to the millisecond.
TEST(HomeIdle, TimingsStartedWhileTheLoopSleepsAreExact)
{
    HomeApp app;
    app.wait(5000);
    const auto& menu = app.app.viewController()->menu();
    app.wait(1234.5);
    app.tap({ 240, 35 });
    ASSERT_TRUE(menu->isExpanded());
    app.wait(Menu::COLLAPSE_DELAY_MS - 0.01);
    EXPECT_TRUE(menu->isExpanded());
    app.wait(0.01);
    EXPECT_FALSE(menu->isExpanded());
    app.wait(2000);

    double swipeEnded = NAN;
    const stage::Subscription swipeEnd = EventController::getInstance().on<SwipeEvent>(
        SwipeEvent::HORIZONTAL_SWIPE_END, [&](SwipeEvent&) { swipeEnded = app.app.shell.runLoop().now(); });
    // Away and straight back, before the page shown meanwhile turns: the first
    // page, on its static bubble, turns over again a second after the slide back.
    const auto first = app.home()->currentAsset();
    app.swipe(-300);
    app.wait(400);
    MomentTurnTimes turn(*first, app.app.shell.runLoop());
    app.swipe(300);
    app.wait(8000);
    ASSERT_EQ(app.home()->currentAsset(), first);
    ASSERT_TRUE(turn.flipStarted && turn.backShown && turn.backLeft);
    EXPECT_DOUBLE_EQ(*turn.flipStarted - swipeEnded, HomeScreen::FLIP_DELAY * 1000);
    EXPECT_DOUBLE_EQ(*turn.backLeft - *turn.backShown, MomentView::BACK_FACE_HOLD * 1000);
}
