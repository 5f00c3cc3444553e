/*
 * Builds the indicator for steps inside and outside 1 to 3 at a scale of 1.5, checking its scaled
 * width, which dots show their selected mark, and that disposing empties it.
 */
#include "app/Main.h"
#include "app/view/activity/ActivityCarouselIndicator.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

TEST(ActivityCarouselIndicator, MarksOnlyTheCurrentStep)
{
    AppHarness app;
    Main::appScale = 1.5;
    struct Case {
        int step;
        std::array<bool, 3> marked;
    };
    const Case cases[] = {
        { 1, { true, false, false } },
        { 2, { false, true, false } },
        { 3, { false, false, true } },
        { 0, { true, true, true } }, // outside the run: the marks stay as drawn
        { 4, { true, true, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ActivityCarouselIndicator indicator(c.step);
        // Built at once, scaled: its owner places it by its size.
        EXPECT_NEAR(indicator.width(), 80 * 1.5, 0.5);
        for (int i = 0; i < 3; ++i) {
            // The dots are named from step1 while marked counts from 0: for step 2, i = 1 looks up
            // "step2" and expects marked[1], the one true entry.
            auto dot = indicator.asset()->child<stage::Container>(QStringLiteral("step%1").arg(i + 1));
            ASSERT_TRUE(dot);
            EXPECT_EQ(dot->childByName(u"selected")->visible(), c.marked[static_cast<std::size_t>(i)]) << "step" << i + 1;
        }
        indicator.dispose();
        EXPECT_EQ(indicator.numChildren(), 0);
    }
    // The scale is shared by the whole process, so 1.5 would carry over into later tests.
    Main::appScale = 1;
}
