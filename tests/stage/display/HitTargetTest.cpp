/*
 * Asks the stage which object lies under a point, without sending any event. A hit on a drawn
 * shape is reported as its container, and where no object takes the point the stage itself is the
 * answer. Each case adds one condition to the same button, such as an overlap, a mask or a
 * disabled flag, and probes points on both sides of its edge.
 */
#include "../render/RenderFixture.h"

#include "stage/display/Sprite.h"

using namespace stage;

namespace {

// A button sprite with a drawn square child, at (10,10)-(50,50).
class HitTarget : public RenderFixture {
protected:
    HitTarget()
    {
        button->setName(QStringLiteral("button"));
        button->setPosition(10, 10);
        art = button->addChild(rect(0, 0, 40, 40, 0xFF0000));
        stage.addChild(button);
    }
    std::shared_ptr<Sprite> button = std::make_shared<Sprite>();
    std::shared_ptr<Shape> art;
};

} // namespace

TEST_F(HitTarget, ShapeHitsGoToTheirContainer)
{
    EXPECT_EQ(stage.hitTarget({ 20, 20 }), button.get());
    EXPECT_EQ(stage.hitTarget({ 70, 70 }), &stage);
}

TEST_F(HitTarget, TopMostObjectWins)
{
    // Added after the button and so above it; it covers (30, 30) to (70, 70), and (40, 40) lies in
    // both.
    auto over = stage.addChild(std::make_shared<Sprite>());
    over->addChild(rect(30, 30, 40, 40, 0x00FF00));
    EXPECT_EQ(stage.hitTarget({ 40, 40 }), over.get());
    EXPECT_EQ(stage.hitTarget({ 15, 15 }), button.get());
}

TEST_F(HitTarget, DisabledObjectLetsTheOneBelowHaveIt)
{
    auto over = stage.addChild(std::make_shared<Sprite>());
    over->addChild(rect(0, 0, 100, 100, 0x00FF00));
    over->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTarget({ 20, 20 }), button.get());
    // Only the disabled sprite covers (80, 80), so the hit falls through to the stage.
    EXPECT_EQ(stage.hitTarget({ 80, 80 }), &stage);
}

TEST_F(HitTarget, DisabledContainerStillLetsItsChildrenBeTargets)
{
    auto inner = button->addChild(std::make_shared<Sprite>());
    inner->addChild(rect(0, 0, 10, 10, 0x00FF00));
    button->setMouseEnabled(false);
    // The inner square covers stage points 10 to 20, so (15, 15) finds it although its parent is
    // disabled.
    EXPECT_EQ(stage.hitTarget({ 15, 15 }), inner.get());
    // Here lies only the button's own art, whose hits would go to the disabled button.
    EXPECT_EQ(stage.hitTarget({ 40, 40 }), &stage);
}

TEST_F(HitTarget, ContainerWithoutMouseChildrenTakesTheirHits)
{
    auto inner = button->addChild(std::make_shared<Sprite>());
    inner->addChild(rect(0, 0, 10, 10, 0x00FF00));
    button->setMouseChildren(false);
    // With its children shut out, the button takes the hit that would have been the inner
    // sprite's.
    EXPECT_EQ(stage.hitTarget({ 15, 15 }), button.get());
}

TEST_F(HitTarget, HiddenObjectsAreNotHit)
{
    button->setVisible(false);
    EXPECT_EQ(stage.hitTarget({ 20, 20 }), &stage);
}

TEST_F(HitTarget, MaskLimitsTheHits)
{
    // The mask is added above the button, yet it takes no hit itself: inside it the button is
    // still the target.
    auto mask = stage.addChild(rect(10, 10, 20, 20, 0x0000FF));
    button->setMask(mask);
    EXPECT_EQ(stage.hitTarget({ 20, 20 }), button.get());
    EXPECT_EQ(stage.hitTarget({ 40, 40 }), &stage);
}

TEST_F(HitTarget, ScrollRectLimitsAndShiftsTheHits)
{
    auto list = stage.addChild(std::make_shared<Sprite>());
    auto far = list->addChild(std::make_shared<Sprite>());
    far->addChild(rect(0, 200, 40, 40, 0x00FF00));
    list->setPosition(60, 60);
    // The window shows content y 190 to 220 at stage y 60 to 90.
    list->setScrollRect(QRectF(0, 190, 50, 30));
    // Content at y 200 shows 10 below the window's top.
    EXPECT_EQ(stage.hitTarget({ 70, 75 }), far.get());
    // Stage y 65 is content y 195: inside the window but above the square, which starts at 200.
    EXPECT_EQ(stage.hitTarget({ 70, 65 }), &stage);
    // Below the window, where the content goes on, nothing is hit.
    EXPECT_EQ(stage.hitTarget({ 70, 95 }), &stage);
}

TEST_F(HitTarget, HitsFollowTheShapeNotItsBounds)
{
    auto round = stage.addChild(std::make_shared<Sprite>());
    round->graphics().beginFill(0x0000FF);
    round->graphics().drawCircle(90, 90, 20);
    round->graphics().endFill();
    EXPECT_EQ(stage.hitTarget({ 90, 90 }), round.get());
    // (73, 73) is inside the circle's bounding box, which starts at 70, but about 24 from its
    // centre, beyond the radius of 20.
    EXPECT_EQ(stage.hitTarget({ 73, 73 }), &stage);
}
