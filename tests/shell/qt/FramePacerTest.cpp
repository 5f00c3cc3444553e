/*
 * Feeds FramePacer made-up arrival times in milliseconds and looks at which frames admit lets
 * through, so no test has to wait. The pacer remembers what it admitted, so the order of calls
 * matters, and restart or setRate clears the way for the next frame.
 */
#include "shell/qt/camera/FramePacer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The arrival times, of frames count at fps from start, that pass.
std::vector<double> passed(FramePacer& pacer, double fps, int count, double start = 0, double jitter = 0)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        // Even frames come early and odd ones late: at 15 fps a jitter of 6 makes gaps of 78.7 and
        // 54.7 ms in turn.
        const double at = start + i * 1000.0 / fps + (i % 2 ? jitter : -jitter);
        if (pacer.admit(at))
            times.push_back(at);
    }
    return times;
}

}

TEST(FramePacer, LetsThroughTheChosenRateOfAFasterDevice)
{
    const struct {
        double deviceFps;
        double chosenFps;
        double passedPerSecond;
    } cases[] = { { 30, 15, 15 }, { 30, 24, 24 }, { 60, 15, 15 }, { 30, 30, 30 }, { 10, 15, 10 } };
    for (const auto& c : cases) {
        FramePacer pacer(c.chosenFps);
        const auto times = passed(pacer, c.deviceFps, static_cast<int>(c.deviceFps * 10));
        EXPECT_NEAR(static_cast<double>(times.size()), c.passedPerSecond * 10, 1) << c.deviceFps << " -> " << c.chosenFps;
    }
}

TEST(FramePacer, KeepsEveryFrameOfADeviceAtTheRateDespiteJitter)
{
    FramePacer pacer(15);
    EXPECT_EQ(passed(pacer, 15, 150, 0, 6).size(), 150u);
}

TEST(FramePacer, AfterAGapTheTimingStartsAgainWithoutABurst)
{
    FramePacer pacer(15);
    passed(pacer, 30, 30);
    const auto after = passed(pacer, 30, 30, 3000);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), 3000);
    // Frames come 33.3 ms apart, so two passing in a row would fail here; every second one gives
    // 66.7.
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_GT(after[i] - after[i - 1], 60) << i;
}

TEST(FramePacer, ARestartOrANewRateLetsTheNextFrameThrough)
{
    FramePacer pacer(1);
    EXPECT_TRUE(pacer.admit(0));
    EXPECT_FALSE(pacer.admit(100));
    pacer.restart();
    EXPECT_TRUE(pacer.admit(200));
    EXPECT_FALSE(pacer.admit(300));
    // At 10 fps the gap is 100 ms: 350 passes because the rate changed, 400 is too soon, 450 is
    // due.
    pacer.setRate(10);
    EXPECT_TRUE(pacer.admit(350));
    EXPECT_FALSE(pacer.admit(400));
    EXPECT_TRUE(pacer.admit(450));
}
