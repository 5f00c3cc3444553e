/*
 * Checks the shared register of camera providers: install() puts a provider on top, the end of its
 * Subscription takes it out again, and provider() gives the latest one still installed. With none
 * installed it gives a provider of no cameras, not null.
 */
#include "stage/media/Cameras.h"

#include "stage/media/SyntheticCameraProvider.h"

#include <gtest/gtest.h>

using namespace stage;

TEST(Cameras, TheLatestInstalledProviderServesUntilItEnds)
{
    ManualClock clock;
    RunLoop loop(clock);
    EXPECT_EQ(Cameras::provider()->count(), 0);
    EXPECT_EQ(Cameras::provider()->cameraNamed("0"), nullptr);
    EXPECT_EQ(Cameras::provider()->defaultCamera(), nullptr);

    auto two = std::make_shared<SyntheticCameraProvider>(2, loop);
    auto three = std::make_shared<SyntheticCameraProvider>(3, loop);
    Subscription first = Cameras::install(two);
    {
        Subscription second = Cameras::install(three);
        EXPECT_EQ(Cameras::provider(), three);
        // Shells may end in any order.
        first.reset();
        EXPECT_EQ(Cameras::provider(), three);
        first = Cameras::install(two);
        // Installed anew, two now lies above three, so the end of second at the brace changes
        // nothing for callers.
        EXPECT_EQ(Cameras::provider(), two);
    }
    EXPECT_EQ(Cameras::provider(), two);
    first.reset();
    EXPECT_EQ(Cameras::provider()->count(), 0);

    Subscription nothing = Cameras::install(nullptr);
    ASSERT_NE(Cameras::provider(), nullptr);
    EXPECT_EQ(Cameras::provider()->count(), 0);
}
