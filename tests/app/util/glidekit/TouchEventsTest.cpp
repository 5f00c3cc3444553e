/*
 * Checks what the three event types hold when built from a type alone. A missing direction can be
 * told from a given one, as the optional is empty, but a missing index reads as 0.
 */
#include "app/util/glidekit/events/ScrollEvent.h"
#include "app/util/glidekit/events/SwipeEvent.h"
#include "app/util/glidekit/events/TweenEvent.h"

#include <gtest/gtest.h>

TEST(TouchEvents, MadeWithOnlyATypeTheyNeitherBubbleNorCarryADirection)
{
    const SwipeEvent swipe(SwipeEvent::HORIZONTAL_SWIPE_START);
    EXPECT_FALSE(swipe.direction.has_value());
    EXPECT_EQ(swipe.index, 0);
    EXPECT_FALSE(swipe.bubbles());
    EXPECT_FALSE(swipe.cancelable());
    const ScrollEvent scroll(ScrollEvent::START_SCROLL);
    EXPECT_FALSE(scroll.direction.has_value());
    EXPECT_FALSE(scroll.bubbles());
    const TweenEvent tween(TweenEvent::TWEEN_COMPLETE);
    EXPECT_FALSE(tween.bubbles());
    EXPECT_FALSE(tween.cancelable());
}
