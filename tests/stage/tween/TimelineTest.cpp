/*
 * Plays, reverses, pauses and seeks timelines and checks the state of the sprites and the order of
 * the callbacks. Timeline positions are in seconds, while advanceTo moves the loop's clock to a
 * time in milliseconds. Most tests share the card flip of the FlipTimeline fixture, whose
 * callbacks write to one event list, so a single comparison shows which ran and in what order. The
 * later tests build small timelines of their own.
 */
#include "stage/tween/Timeline.h"

#include "TweenLoop.h"
#include "stage/display/Sprite.h"
#include "stage/tween/Tween.h"
#include "stage/tween/TweenEngine.h"

#include <vector>

using namespace stage;

namespace {

// A card that turns over: the front turns edge-on, then the back turns in from -90 degrees.
class FlipTimeline : public TweenLoop {
protected:
    // The back starts with an alpha of 0.5, which no child of the timeline sets. Seeing 0.5 again
    // after a reverse therefore proves that the set at 0 was undone.
    FlipTimeline()
    {
        back->setRotationY(-90);
        back->setAlpha(0.5);
        flip = Timeline::create({ .onComplete = [this] { events.push_back("complete"); },
            .onReverseComplete = [this] { events.push_back("reverseComplete"); } });
        // The halves meet at 0.2, where the front is edge-on at 90 degrees and the two sets swap
        // which face is visible. The last tween ends at 0.4, which gives the duration.
        flip->set(back, { { "alpha", 0 } }, 0)
            .call([this] { events.push_back("mark"); }, 0)
            .to(front, 0.2, { { "rotationY", 90 } }, Ease::linear, 0)
            .set(front, { { "alpha", 0 } }, 0.2)
            .set(back, { { "alpha", 1 }, { "rotationY", -90 } }, 0.2)
            .to(back, 0.2, { { "rotationY", 0 } }, Ease::linear, 0.2);
    }

    struct Faces {
        double frontTurn, frontAlpha, backTurn, backAlpha;
    };
    // Turns are interpolated and get a small tolerance. Alphas are only ever set, so they must
    // match exactly.
    void expectFaces(const Faces& expected, const char* where) const
    {
        EXPECT_NEAR(front->rotationY(), expected.frontTurn, 1e-9) << where;
        EXPECT_EQ(front->alpha(), expected.frontAlpha) << where;
        EXPECT_NEAR(back->rotationY(), expected.backTurn, 1e-9) << where;
        EXPECT_EQ(back->alpha(), expected.backAlpha) << where;
    }

    std::shared_ptr<Sprite> front = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> back = std::make_shared<Sprite>();
    std::shared_ptr<Timeline> flip;
    std::vector<QString> events;
};

} // namespace

TEST_F(FlipTimeline, LastsUntilItsLastChildEndsAndWaitsToBePlayed)
{
    EXPECT_DOUBLE_EQ(flip->duration(), 0.4);
    advanceTo(1000);
    EXPECT_EQ(flip->time(), 0);
    // The back still has its own alpha of 0.5: creating the timeline must not apply even the set
    // at position 0.
    expectFaces({ 0, 1, -90, 0.5 }, "never played");
    EXPECT_TRUE(events.empty());
}

TEST_F(FlipTimeline, PlaysForwardThenBackwardWithTheStartMarkOnlyOnTheWayBack)
{
    flip->play();
    advanceTo(100.5);
    // The turn is exactly the one at 0.1 s, 90 * 0.1 / 0.2 = 45. Half a millisecond more would add
    // 0.225 degrees, so the playhead stands at 0.1 and not at 0.1005.
    expectFaces({ 45, 1, -90, 0 }, "front half turned");
    advanceTo(300.5);
    expectFaces({ 90, 0, -45, 1 }, "back half turned");
    advanceTo(500);
    expectFaces({ 90, 0, 0, 1 }, "turned over");
    // The mark at 0 did not run, because the play started on its position.
    EXPECT_EQ(events, (std::vector<QString> { "complete" }));

    flip->reverse();
    advanceTo(600.5);
    expectFaces({ 90, 0, -45, 1 }, "back half turned back");
    advanceTo(1000);
    // The set at 0 is undone too: the back has the opacity it had before the timeline.
    expectFaces({ 0, 1, -90, 0.5 }, "turned back");
    // Going back, the playhead arrives at 0 and runs the mark there, before the timeline reports
    // that it is back at its start.
    EXPECT_EQ(events, (std::vector<QString> { "complete", "mark", "reverseComplete" }));

    events.clear();
    flip->play();
    advanceTo(1500);
    EXPECT_EQ(events, (std::vector<QString> { "complete" })) << "a play from the mark's position does not run it";
}

TEST_F(FlipTimeline, SeekDrawsEveryPositionInEitherDirectionWithoutCallbacks)
{
    struct Step {
        double time;
        Faces faces;
    };
    // The jumps go back and forth so that no state can be right merely because it was left over
    // from the step before. The back's turn in the second half is -90 + 90 * (time - 0.2) / 0.2,
    // which gives -45 at 0.3 and -22.5 at 0.35.
    const Step steps[] = {
        { 0.3, { 90, 0, -45, 1 } },
        { 0.1, { 45, 1, -90, 0 } },
        { 0.35, { 90, 0, -22.5, 1 } },
        { 0.05, { 22.5, 1, -90, 0 } },
        // Arriving on the sets at 0.2 forward puts them in effect...
        { 0.2, { 90, 0, -90, 1 } },
        { 0.4, { 90, 0, 0, 1 } },
        // ...arriving backward undoes them.
        { 0.2, { 90, 1, -90, 0 } },
        { 0, { 0, 1, -90, 0.5 } },
    };
    for (const auto& step : steps) {
        flip->seek(step.time);
        EXPECT_DOUBLE_EQ(flip->time(), step.time);
        expectFaces(step.faces, QString::number(step.time).toUtf8().constData());
    }
    // The seeks passed the mark and reached both ends, yet neither the mark nor a completion was
    // reported.
    EXPECT_TRUE(events.empty());
}

TEST_F(FlipTimeline, PlaysForwardFromAMidPosition)
{
    flip->seek(0.3);
    flip->play();
    advanceTo(50.5);
    expectFaces({ 90, 0, -22.5, 1 }, "continued from 0.3");
    // 0.1 s was left to play from 0.3, so the end has been passed by 120 ms.
    advanceTo(120);
    EXPECT_EQ(events, (std::vector<QString> { "complete" }));
    EXPECT_DOUBLE_EQ(flip->progress(), 1);
}

TEST_F(FlipTimeline, APlayThatStartsAtTheEndCompletesAtTheNextFrame)
{
    flip->seek(0.4);
    flip->play();
    // Completion is not reported from inside play(), so the caller can finish its own work first.
    EXPECT_TRUE(events.empty());
    advanceTo(17);
    EXPECT_EQ(events, (std::vector<QString> { "complete" }));
    EXPECT_FALSE(flip->isPlaying());
}

TEST_F(FlipTimeline, PauseHoldsThePlayheadAndResumeKeepsTheDirection)
{
    flip->seek(0.4);
    flip->reverse();
    advanceTo(100.5);
    flip->pause();
    const double held = flip->time();
    EXPECT_NEAR(held, 0.3, 1e-9);
    advanceTo(2000);
    EXPECT_EQ(flip->time(), held);
    // Resume takes no direction. The playhead must go on from 0.3 to 0, which the mark and
    // reverseComplete confirm; a forward run would report "complete".
    flip->resume();
    advanceTo(2400);
    EXPECT_EQ(flip->time(), 0);
    EXPECT_EQ(events, (std::vector<QString> { "mark", "reverseComplete" }));
}

TEST_F(FlipTimeline, SetProgressAndRestart)
{
    // A quarter of 0.4 s is 0.1 s, halfway through the front's turn.
    flip->setProgress(0.25);
    expectFaces({ 45, 1, -90, 0 }, "a quarter");
    flip->restart();
    advanceTo(100.5);
    // The same state as before shows that restart went back to 0 first; going on from 0.1 would
    // have brought the playhead to 0.2.
    expectFaces({ 45, 1, -90, 0 }, "restarted");
}

namespace {
using TimelineTest = TweenLoop;
}

TEST_F(TimelineTest, ACallbackRunsEachTimeThePlayheadCrossesItButNotWhereAPlayStarts)
{
    auto line = Timeline::create();
    int calls = 0;
    auto sprite = std::make_shared<Sprite>();
    line->to(sprite, 0.5, { { "x", 10 } }, Ease::linear, 0).call([&] { ++calls; }, 0.25);
    line->play();
    advanceTo(600);
    EXPECT_EQ(calls, 1);
    line->reverse();
    advanceTo(1200);
    EXPECT_EQ(calls, 2);
    line->seek(0.25);
    EXPECT_EQ(calls, 2) << "seek runs no callbacks";
    // The playhead stands exactly on the callback here. Leaving it forward, and backward after the
    // next seek, must not count as crossing, so the count stays at 2.
    line->play();
    advanceTo(1800);
    line->seek(0.25);
    line->reverse();
    advanceTo(2400);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimelineTest, ChildTweensKeepTheirCallbacksAndDelay)
{
    auto sprite = std::make_shared<Sprite>();
    std::vector<QString> events;
    auto line = Timeline::create({ .onComplete = [&] { events.push_back("timeline complete"); } });
    // Tween::to gives a tween that would run by itself. Adding it to the timeline takes that over,
    // so the child->play() further down has no effect.
    auto child = Tween::to(sprite, 0.2, { { "x", 10 } }, Ease::linear,
        { .delay = 0.1,
            .onStart = [&] { events.push_back("start"); },
            .onComplete = [&] { events.push_back("complete"); } });
    line->add(child, 0.1);
    // The child's place at 0.1, its delay of 0.1 and its length of 0.2 add up to 0.4.
    EXPECT_DOUBLE_EQ(line->duration(), 0.4);
    child->play();
    advanceTo(1000);
    EXPECT_EQ(sprite->x(), 0) << "a tween added to a timeline plays only with it";
    line->play();
    advanceTo(1000 + 250.5);
    // 250 ms into the play, the tween itself has run for 0.25 - 0.1 - 0.1 = 0.05 s, a quarter of
    // the way to 10.
    EXPECT_NEAR(sprite->x(), 2.5, 1e-9);
    advanceTo(2000);
    EXPECT_EQ(events, (std::vector<QString> { "start", "complete", "timeline complete" }));
}

TEST_F(TimelineTest, ACallbackCanTurnThePlayAround)
{
    auto sprite = std::make_shared<Sprite>();
    bool reverseCompleted = false;
    auto line = Timeline::create({ .onReverseComplete = [&] { reverseCompleted = true; } });
    // The callback reverses the timeline while that timeline is being advanced. It captures line
    // by reference: a copy of the pointer would make the timeline own itself, and it would never
    // be freed.
    line->to(sprite, 1, { { "x", 100 } }, Ease::linear, 0).call([&] { line->reverse(); }, 0.5);
    line->play();
    advanceTo(3000);
    EXPECT_TRUE(reverseCompleted);
    EXPECT_EQ(sprite->x(), 0);
}

TEST_F(TimelineTest, AChildWhoseTargetWentAwayIsSkipped)
{
    auto gone = std::make_shared<Sprite>();
    auto kept = std::make_shared<Sprite>();
    auto line = Timeline::create();
    line->to(gone, 0.2, { { "x", 10 } }, Ease::linear, 0).to(kept, 0.2, { { "x", 10 } }, Ease::linear, 0);
    line->play();
    advanceTo(50);
    // Drops the test's reference in the middle of the tween. The other child must still reach its
    // end and the playhead must still arrive at 1.
    gone.reset();
    advanceTo(500);
    EXPECT_EQ(kept->x(), 10);
    EXPECT_EQ(line->progress(), 1.0);
}
