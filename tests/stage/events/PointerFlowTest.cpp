/*
 * Presses and releases at stage points and records how the resulting events travel from the stage
 * down to the target and back up. Each record is a line of type, object name and phase, so one
 * list comparison checks the whole route. The tap cases check that press and release must meet on
 * the same object, and that the stage can be a target itself.
 */
#include "../render/RenderFixture.h"

#include "stage/display/Sprite.h"
#include "stage/events/PointerEvent.h"

#include <QStringList>

using namespace stage;

namespace {

// stage > outer > inner (a 40x40 square at 10,10), each recording what it hears.
class PointerFlow : public RenderFixture {
protected:
    PointerFlow()
    {
        outer->setName(QStringLiteral("outer"));
        inner->setName(QStringLiteral("inner"));
        stage.setName(QStringLiteral("stage"));
        // The square is a plain shape, so presses on it are targeted at inner, its container.
        inner->addChild(rect(10, 10, 40, 40, 0xFF0000));
        outer->addChild(inner);
        stage.addChild(outer);
    }

    // Registers two listeners on the object, one for the capturing phase and one for target and
    // bubbling, so the whole route is seen.
    void record(DisplayObject& object, const QString& type)
    {
        // Copied into the listeners, so the names must be set before recording starts, as the
        // constructor does.
        const QString name = object.name();
        for (ListenerPhase listening : { ListenerPhase::Capturing, ListenerPhase::TargetAndBubbling })
            subscriptions.push_back(object.on(
                type,
                [this, name, capture = listening == ListenerPhase::Capturing](Event& e) {
                    const char* phase = e.eventPhase() == EventPhase::Capturing ? "capture"
                        : e.eventPhase() == EventPhase::AtTarget               ? "target"
                                                                               : "bubble";
                    // A listener logs only in the phase it was registered for: the capturing one
                    // is silent at the target, where the other one writes the line.
                    if (capture == (e.eventPhase() == EventPhase::Capturing))
                        heard << e.type() + QLatin1Char(' ') + name + QLatin1Char(' ') + QLatin1String(phase);
                },
                listening));
    }

    std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
    std::vector<Subscription> subscriptions;
    QStringList heard;
};

} // namespace

TEST_F(PointerFlow, PressTravelsCaptureTargetBubble)
{
    // The casts give the list one element type, which it could not deduce from pointers to
    // different classes.
    for (DisplayObject* o : { static_cast<DisplayObject*>(&stage), static_cast<DisplayObject*>(outer.get()), static_cast<DisplayObject*>(inner.get()) })
        record(*o, Events::Press);
    stage.pointerPress({ 20, 20 });
    EXPECT_EQ(heard,
        QStringList({ "press stage capture", "press outer capture", "press inner target", "press outer bubble", "press stage bubble" }));
}

TEST_F(PointerFlow, StopPropagationEndsTheTravel)
{
    record(stage, Events::Press);
    record(*inner, Events::Press);
    // Outer hears the press while it bubbles, after inner, so only the stage's bubble line is
    // lost.
    auto stop = outer->on(Events::Press, [](Event& e) { e.stopPropagation(); });
    stage.pointerPress({ 20, 20 });
    EXPECT_EQ(heard, QStringList({ "press stage capture", "press inner target" }));
}

TEST_F(PointerFlow, StopInCaptureKeepsTheTargetFromHearing)
{
    record(*inner, Events::Press);
    // Stopped on the way down, the press does not get as far as inner.
    auto stop = outer->on(Events::Press, [](Event& e) { e.stopPropagation(); }, ListenerPhase::Capturing);
    stage.pointerPress({ 20, 20 });
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(PointerFlow, EventKnowsItsTargetAndWhereItWasPressed)
{
    EventDispatcher* target = nullptr;
    EventDispatcher* current = nullptr;
    QPointF where;
    auto sub = stage.on<PointerEvent>(Events::Press, [&](PointerEvent& e) {
        // The stage listens from above: target stays the object pressed, while currentTarget is
        // the one whose listener is running.
        target = e.target();
        current = e.currentTarget();
        where = e.stagePosition();
    });
    stage.pointerPress({ 25, 30 });
    EXPECT_EQ(target, inner.get());
    EXPECT_EQ(current, &stage);
    EXPECT_EQ(where, QPointF(25, 30));
}

TEST_F(PointerFlow, TapIsPressAndReleaseOnTheSameObject)
{
    record(*inner, Events::Tap);
    record(stage, Events::Tap);
    // Not the same point: a finger moves a little (within the slop, under 3 pixels on this small stage).
    stage.pointerPress({ 20, 20 });
    stage.pointerRelease({ 22, 21 });
    EXPECT_EQ(heard, QStringList({ "tap stage capture", "tap inner target", "tap stage bubble" }));
}

TEST_F(PointerFlow, ReleaseElsewhereIsNoTap)
{
    record(*inner, Events::Tap);
    record(stage, Events::Tap);
    record(stage, Events::Release);
    stage.pointerPress({ 20, 20 });
    stage.pointerRelease({ 100, 100 });
    // At (100, 100) there is only the stage, so it gets the release as target, and neither
    // recorded object gets a tap.
    EXPECT_EQ(heard, QStringList({ "release stage target" }));
}

TEST_F(PointerFlow, TapOnEmptyStageGoesToTheStage)
{
    record(stage, Events::Tap);
    stage.pointerPress({ 100, 100 });
    stage.pointerRelease({ 101, 101 });
    // As the root, the stage has nothing above it, so the event has a target phase only.
    EXPECT_EQ(heard, QStringList({ "tap stage target" }));
}

TEST_F(PointerFlow, ObjectRemovedBetweenPressAndReleaseIsNotTapped)
{
    record(*inner, Events::Tap);
    stage.pointerPress({ 20, 20 });
    // The fixture still holds inner, so the object lives on; it is merely no longer under the
    // pointer at release.
    outer->removeChild(inner.get());
    stage.pointerRelease({ 20, 20 });
    // Only inner is recorded, so the list says nothing about a tap on other objects.
    EXPECT_TRUE(heard.isEmpty());
}
