/*
 * Checks that a living headless shell provides analytics and writes the hits as lines to the
 * stream it was given, and that this ends with the shell. Trackers come from the global Analytics
 * class, not from the shell object.
 */
#include "shell/headless/HeadlessShell.h"
#include "stage/platform/Analytics.h"
#include "stage/platform/AnalyticsTracker.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

using headless::HeadlessOptions;
using headless::HeadlessShell;

TEST(HeadlessAnalytics, HitsAreHandOffLinesOfTheShell)
{
    std::ostringstream handOffs;
    HeadlessShell shell(HeadlessOptions {}, handOffs);
    ASSERT_TRUE(stage::Analytics::isSupported());
    auto tracker = stage::Analytics::getTracker("UA-00000000-1");
    tracker->sendScreenView("Tracking Initialized");
    tracker->sendEvent("Bath Time Splash", "Play");
    // The line break in the label comes out as a space, so one hit stays one line.
    tracker->sendEvent("Memories", "Share Memories\non Facebook");
    EXPECT_EQ(handOffs.str(),
        "analytics screenview Tracking Initialized\n"
        "analytics event Bath Time Splash | Play\n"
        "analytics event Memories | Share Memories on Facebook\n");
}

TEST(HeadlessAnalytics, AfterTheShellEndsTheDeviceHasNoAnalytics)
{
    std::ostringstream handOffs;
    // Declared outside the block so that it outlives the shell: a tracker still held must throw
    // when used, and write nothing.
    std::unique_ptr<stage::AnalyticsTracker> tracker;
    {
        HeadlessShell shell(HeadlessOptions {}, handOffs);
        tracker = stage::Analytics::getTracker("UA-00000000-1");
    }
    EXPECT_FALSE(stage::Analytics::isSupported());
    EXPECT_THROW(tracker->sendEvent("Memories", "Close"), std::runtime_error);
    EXPECT_EQ(handOffs.str(), "");
}
