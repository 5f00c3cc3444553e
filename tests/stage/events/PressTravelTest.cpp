/*
 * Runs whole press gestures on a stage covered by one button and lists the pointer events that
 * bubble up to the stage. The question is when a release counts as a tap: the pointer must stay
 * within a slop distance that grows with the screen's shorter side. The last cases cancel the
 * press, which ends it with an event of its own in place of release and tap.
 */
#include "../render/RenderFixture.h"

#include "stage/display/Sprite.h"
#include "stage/events/PointerEvent.h"

#include <QStringList>

using namespace stage;

namespace {

// A stage of a phone's size covered by one button, recording the pointer events it hears.
class PressTravel : public ::testing::Test {
protected:
    // The default size serves the plain tests; the parameterised fixture passes its own.
    explicit PressTravel(QSize size = QSize(480, 800))
        : scene(size)
    {
        button->addChild(rect(0, 0, size.width(), size.height(), 0x00A1E2));
        scene.stage.addChild(button);
        // The listeners sit on the stage, so each entry also shows that the button's event
        // bubbled.
        for (const QString& type : { Events::Press, Events::Release, Events::Tap, Events::PressCancel })
            heardBy.push_back(scene.stage.on(type, [this](Event& e) { heard << e.type(); }));
    }

    // Press at the start, move through the points, release at the last one.
    void gesture(QPointF start, const std::vector<QPointF>& moves)
    {
        scene.stage.pointerPress(start);
        for (const QPointF& at : moves)
            scene.stage.pointerMove(at);
        // Without moves the release falls on the starting point, which makes a gesture with no
        // travel.
        scene.stage.pointerRelease(moves.empty() ? start : moves.back());
    }

    RenderFixtureScene scene;
    std::shared_ptr<Sprite> button = std::make_shared<Sprite>();
    std::vector<Subscription> heardBy;
    QStringList heard;
};

} // namespace

// Eight density-independent pixels, a phone being 360 of them across: 10⅔ stage pixels on a 480-wide screen.
TEST_F(PressTravel, APressThatTravelsPastTheSlopIsADragAndItsReleaseNoTap)
{
    ASSERT_NEAR(scene.stage.tapSlop(), 32.0 / 3, 1e-9);
    const QPointF start(200, 300);
    struct Case {
        const char* what;
        std::vector<QPointF> moves;
        bool tap;
    };
    // Travel is the straight distance from the start, not each axis alone: (7, 7) is 9.9 and still
    // a tap, while (8, 8) is 11.3 and beyond the 10.67 allowed. Going out and coming back is no
    // tap either, so having once left the slop counts for the rest of the press.
    const Case cases[] = {
        { "no travel", {}, true },
        { "within the slop sideways", { { 210, 300 } }, true },
        { "within the slop both ways", { { 207, 307 } }, true },
        { "just past the slop", { { 210.7, 300 } }, false },
        { "past it diagonally", { { 208, 308 } }, false },
        { "out and back to the start", { { 260, 300 }, { 200, 300 } }, false },
        { "released far away without a move between", { { 200, 360 } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one stage, so each must start with an empty list.
        heard.clear();
        gesture(start, c.moves);
        EXPECT_EQ(heard, c.tap ? QStringList({ "press", "release", "tap" }) : QStringList({ "press", "release" }));
    }
}

TEST_F(PressTravel, EachPressStartsWithinTheSlopAgain)
{
    gesture({ 100, 100 }, { { 100, 200 } });
    heard.clear();
    // The new press starts where the drag ended and moves by 5, so neither the old travel nor the
    // old start may count.
    gesture({ 100, 200 }, { { 104, 203 } });
    EXPECT_EQ(heard, QStringList({ "press", "release", "tap" }));
}

// Larger screens have more pixels to the same finger's width.
class PressTravelOnLargerScreens : public PressTravel, public ::testing::WithParamInterface<QSize> {
protected:
    // GetParam() is static, so it can be called here although the parameter interface, the second
    // base, is not yet constructed.
    PressTravelOnLargerScreens()
        : PressTravel(GetParam())
    {
    }
};

TEST_P(PressTravelOnLargerScreens, TheSlopGrowsWithTheScreensShorterSide)
{
    // 720 by 1280 gives 16 and 1080 by 2400 gives 24; the landscape 1280 by 800 is measured by its
    // height, about 17.8.
    const double slop = 8 * std::min(GetParam().width(), GetParam().height()) / 360.0;
    EXPECT_DOUBLE_EQ(scene.stage.tapSlop(), slop);
    // Half a pixel inside the limit here and half a pixel outside below pin the slop from both
    // sides.
    gesture({ 100, 100 }, { { 100 + slop - 0.5, 100 } });
    EXPECT_EQ(heard, QStringList({ "press", "release", "tap" }));
    heard.clear();
    gesture({ 100, 100 }, { { 100 + slop + 0.5, 100 } });
    EXPECT_EQ(heard, QStringList({ "press", "release" }));
}

INSTANTIATE_TEST_SUITE_P(Screens, PressTravelOnLargerScreens,
    ::testing::Values(QSize(720, 1280), QSize(1080, 2400), QSize(1280, 800)),
    [](const auto& info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

TEST_F(PressTravel, ACancelledPressEndsWithoutAReleaseOrATap)
{
    scene.stage.pointerPress({ 200, 300 });
    scene.stage.pointerCancel();
    EXPECT_EQ(heard, QStringList({ "press", "pressCancel" }));
    EXPECT_FALSE(scene.stage.pointerDown());

    // A release that still arrives afterwards belongs to no press: no tap.
    heard.clear();
    scene.stage.pointerRelease({ 200, 300 });
    // The release is still sent to whatever lies under the point; only the tap needs a press
    // before it.
    EXPECT_EQ(heard, QStringList({ "release" }));
    // Nothing is pressed: a second cancel has nothing to end.
    heard.clear();
    scene.stage.pointerCancel();
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(PressTravel, TheCancelGoesToWhatIsUnderThePointerAndBubbles)
{
    EventDispatcher* target = nullptr;
    QPointF where;
    auto onButton = button->on<PointerEvent>(Events::PressCancel, [&](PointerEvent& e) {
        target = e.target();
        where = e.stagePosition();
    });
    scene.stage.pointerPress({ 200, 300 });
    // This move travels about 45 pixels, well past the slop, so it is a drag that gets cancelled.
    scene.stage.pointerMove({ 220, 340 });
    scene.stage.pointerCancel();
    EXPECT_EQ(target, button.get());
    // The cancel takes no point of its own and reports the last move's position, not that of the
    // press.
    EXPECT_EQ(where, QPointF(220, 340));
    EXPECT_EQ(heard, QStringList({ "press", "pressCancel" }));
}
