#pragma once

#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"

#include <gtest/gtest.h>

// A run loop on a manual clock at 60 frames per second. Frames fall every 16.67 ms, so a
// check at 250.5 ms sees the state drawn by the frame at 250 ms.
class TweenLoop : public ::testing::Test {
protected:
    // Runs every frame and call that falls due up to ms after the test's start.
    void advanceTo(double ms) { loop.advance(ms - clock.nowMs()); }

    stage::ManualClock clock;
    stage::RunLoop loop { clock, 60 };
};
