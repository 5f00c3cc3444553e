/*
 * Drives stages with manual clocks and counts enter-frame ticks to check which stage ticks which
 * object. A listener is bound to a stage when it starts listening, whether or not its object is on
 * the display. The other cases end the listening, the stage or a fellow listener at awkward
 * moments, even inside a running frame.
 */
#include "stage/core/RunLoop.h"
#include "stage/display/EnterFrameBroadcaster.h"
#include "stage/display/Sprite.h"
#include "stage/display/Stage.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace stage;

namespace {

// A stage on a loop of its own, 10 frames a second.
struct StageOnItsLoop {
    ManualClock clock;
    RunLoop loop { clock, 10 };
    // Held by pointer so that a test can destroy the stage while its loop runs on.
    std::unique_ptr<Stage> stage = std::make_unique<Stage>(loop, QSize(480, 800));
};

// A sprite that counts its enter-frame ticks, put on the display first when a parent is given.
struct Counted {
    explicit Counted(Container* parent = nullptr)
    {
        if (parent)
            parent->addChild(sprite);
        // The callback captures this, so a Counted must stay where it was built while it listens.
        listening = sprite->on(Events::EnterFrame, [this](Event&) { ++ticks; });
    }
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
    int ticks = 0;
    Subscription listening;
};

} // namespace

TEST(EnterFrame, ObjectsOnAndOffTheDisplayTickWithTheStageTheyListenOn)
{
    StageOnItsLoop first;
    StageOnItsLoop second;
    Counted shown(first.stage.get());
    // Off the display: the stage that serves when it starts listening ticks it.
    Counted hidden;

    // 300 ms at 10 frames a second is three frames; the second loop has its own clock and stands
    // still.
    first.loop.advance(300);
    EXPECT_EQ(shown.ticks, 3);
    EXPECT_EQ(hidden.ticks, 0);
    second.loop.advance(200);
    EXPECT_EQ(shown.ticks, 3);
    // The hidden sprite began listening after both stages were built and is ticked by the second.
    EXPECT_EQ(hidden.ticks, 2);
    EXPECT_TRUE(first.stage->enterFrameBroadcaster()->contains(*shown.sprite));
    EXPECT_TRUE(second.stage->enterFrameBroadcaster()->contains(*hidden.sprite));
}

TEST(EnterFrame, AnObjectThatStopsListeningLeavesTheBroadcast)
{
    StageOnItsLoop on;
    Counted counted;
    on.loop.advance(100);
    counted.listening.reset();
    on.loop.advance(300);
    EXPECT_EQ(counted.ticks, 1);
    EXPECT_FALSE(on.stage->enterFrameBroadcaster()->contains(*counted.sprite));
}

TEST(EnterFrame, AStageMayGoBeforeTheObjectsItTicks)
{
    StageOnItsLoop on;
    Counted counted;
    on.loop.advance(100);
    on.stage.reset();
    on.loop.advance(300);
    EXPECT_EQ(counted.ticks, 1);
    // The subscription and the sprite are released after their stage is gone, which must not reach
    // back into it.
    counted.listening.reset();
    counted.sprite.reset();
}

TEST(EnterFrame, AListenerMayDestroyTheStageAndTheOthersOfItsFrame)
{
    StageOnItsLoop on;
    auto destroyer = std::make_shared<Sprite>();
    auto later = std::make_shared<Counted>();
    auto sub = destroyer->on(Events::EnterFrame, [&](Event&) {
        // Both resets run inside the broadcast: the stage that is sending the frame goes, and so
        // does another listening object with its subscription.
        on.stage.reset();
        later.reset();
    });
    on.loop.advance(100);
    EXPECT_FALSE(on.stage);
    EXPECT_FALSE(later);
}

TEST(EnterFrame, AListenerNeedsAStage)
{
    ManualClock clock;
    RunLoop loop(clock);
    auto sprite = std::make_shared<Sprite>();
    // Only a loop exists here, and a loop alone cannot serve the listener, so on() throws.
    EXPECT_THROW((void)sprite->on(Events::EnterFrame, [](Event&) { }), std::logic_error);
}
