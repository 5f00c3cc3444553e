#include "RenderFixture.h"

#include "stage/display/Sprite.h"
#include "stage/render/NineSlice.h"

#include <cmath>

using namespace stage;

namespace {

TEST(NineSlice, CornersKeepTheSmallerScaleAndTheMiddleTakesTheRest)
{
    const QRectF bounds(0, 0, 100, 100);
    const QRectF grid(10, 10, 80, 80);
    const struct {
        double scaleX, scaleY;
        QPointF local, device;
    } cases[] = {
        // Three times as wide: the corners stay 10 wide, the middle runs 10..290.
        { 3, 1, { 0, 0 }, { 0, 0 } },
        { 3, 1, { 10, 10 }, { 10, 10 } },
        { 3, 1, { 5, 95 }, { 5, 95 } },
        { 3, 1, { 50, 50 }, { 150, 50 } },
        { 3, 1, { 90, 90 }, { 290, 90 } },
        { 3, 1, { 95, 100 }, { 295, 100 } },
        // Scaled up both ways, the corners grow with the smaller scale.
        { 2, 4, { 10, 10 }, { 20, 20 } },
        { 2, 4, { 100, 90 }, { 200, 380 } },
        { 2, 4, { 50, 50 }, { 100, 200 } },
        // Narrower than drawn: the corners shrink with it, on both axes.
        { 0.1, 1, { 10, 10 }, { 1, 1 } },
        { 0.1, 1, { 90, 50 }, { 9, 50 } },
        { 0.1, 1, { 100, 100 }, { 10, 100 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleX << "x" << c.scaleY << " at " << c.local.x() << "," << c.local.y());
        const auto slice = NineSlice::make(grid, bounds, QTransform::fromScale(c.scaleX, c.scaleY) * QTransform::fromTranslate(7, 3));
        ASSERT_TRUE(slice);
        const QPointF device = slice->map(c.local);
        EXPECT_NEAR(device.x(), c.device.x() + 7, 1e-9);
        EXPECT_NEAR(device.y(), c.device.y() + 3, 1e-9);
    }
}

TEST(NineSlice, TurnedOrMirroredObjectsAreNotSliced)
{
    const QRectF box(0, 0, 100, 100);
    QTransform turned;
    turned.rotate(30);
    EXPECT_FALSE(NineSlice::make(box, box, turned));
    EXPECT_FALSE(NineSlice::make(box, box, QTransform::fromScale(-2, 1)));
    EXPECT_FALSE(NineSlice::make(QRectF(), box, QTransform::fromScale(2, 1)));
    EXPECT_TRUE(NineSlice::make(QRectF(10, 10, 80, 80), box, QTransform::fromScale(2, 1)));
}

// A rounded card stretched four times as high: with the grid its corners stay round.
TEST_F(RenderFixture, AStretchedSpriteKeepsItsCornersRound)
{
    auto card = std::make_shared<Sprite>();
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x000000);
    shape->graphics().drawRoundRect(0, 0, 40, 25, 20);
    shape->graphics().endFill();
    card->addChild(shape);
    card->setScaleY(4);
    stage.addChild(card);

    render();
    // Plain stretching makes the corner 40 high: the left edge a little below it is still outside.
    EXPECT_TRUE(isWhite(1, 14));

    card->setScale9Grid(QRectF(10, 10, 20, 5));
    render();
    EXPECT_TRUE(isWhite(1, 1));
    EXPECT_FALSE(isWhite(1, 14));
    EXPECT_FALSE(isWhite(1, 90));
    EXPECT_TRUE(isWhite(1, 99));
    EXPECT_FALSE(isWhite(20, 99));
    EXPECT_TRUE(isWhite(20, 101));
}

TEST_F(RenderFixture, LinesOfASlicedDrawingKeepTheirWidth)
{
    auto frame = std::make_shared<Sprite>();
    frame->graphics().lineStyle(2, 0x000000);
    frame->graphics().drawRect(1, 1, 38, 38);
    frame->setScale9Grid(QRectF(5, 5, 30, 30));
    frame->setScaleX(2.5);
    stage.addChild(frame);
    render();
    // The left line is 2 wide (0..2), not 5.
    EXPECT_FALSE(isWhite(1, 20));
    EXPECT_TRUE(isWhite(3, 20));
    EXPECT_FALSE(isWhite(98, 20));
    EXPECT_TRUE(isWhite(96, 20));
}

} // namespace
