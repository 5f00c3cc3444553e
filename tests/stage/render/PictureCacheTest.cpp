#include "RenderFixture.h"

#include "stage/display/RenderCache.h"
#include "stage/display/Sprite.h"

#include <QPainter>

using namespace stage;

namespace {

// Counts how often it is asked to paint itself: a 40x40 square of its colour.
class CountingSquare : public DisplayObject {
public:
    QRectF contentBounds() const override { return { 0, 0, 40, 40 }; }
    void paintContent(QPainter& painter) const override
    {
        ++paints;
        painter.fillRect(contentBounds(), QColor::fromRgb(m_rgb));
    }
    void setColor(QRgb rgb)
    {
        m_rgb = rgb;
        contentChanged();
    }
    mutable int paints = 0;

private:
    QRgb m_rgb = 0xFFFF0000u;
};

// Counts its paints: red left of x = 60 and blue right of it, from -60 to 180
// both ways, past every side of the fixture's 120x120 stage.
class WideBand : public DisplayObject {
public:
    QRectF contentBounds() const override { return { -60, -60, 240, 240 }; }
    void paintContent(QPainter& painter) const override
    {
        ++paints;
        painter.fillRect(QRectF(-60, -60, 120, 240), QColor(Qt::red));
        painter.fillRect(QRectF(60, -60, 120, 240), QColor(Qt::blue));
    }
    mutable int paints = 0;
};

class PictureCache : public RenderFixture {
protected:
    // Whether the square is shown blue, not red, at a point.
    void expectBlueAt(int x, int y)
    {
        EXPECT_EQ(qBlue(pixel(x, y)), 255);
        EXPECT_LT(qRed(pixel(x, y)), 128);
    }
    // The square turned blue and drawn: painted once more, and shown so at a point.
    void turnBlue(int x, int y)
    {
        const int before = square->paints;
        square->setColor(0xFF0000FFu);
        render();
        EXPECT_EQ(square->paints, before + 1);
        expectBlueAt(x, y);
    }
    // The square's picture from a flat frame, then two frames of it turned about the vertical axis.
    const DisplayObject::RenderCache* pictureThenTurned()
    {
        render();
        const auto* picture = square->renderCache();
        square->setRotationY(30);
        render();
        render();
        return picture;
    }

    std::shared_ptr<CountingSquare> square = std::make_shared<CountingSquare>();
};

} // namespace

TEST_F(PictureCache, CachedObjectIsPaintedOnceWhileOnlyItsTransformChanges)
{
    stage.addChild(square)->setCacheAsBitmap(true);
    for (int x = 0; x < 5; ++x) {
        square->setX(x * 10);
        square->setAlpha(1 - x * 0.1);
        ASSERT_TRUE(renderer.renderIfDirty(stage, frame));
        // Still shown where it now is.
        EXPECT_LT(qGreen(pixel(x * 10 + 20, 20)), 128) << x;
        EXPECT_TRUE(isWhite(x * 10 + 45, 20)) << x;
    }
    EXPECT_EQ(square->paints, 1);

    turnBlue(60, 20);
    EXPECT_EQ(square->paints, 2);
}

TEST_F(PictureCache, UncachedObjectIsPaintedEveryFrame)
{
    stage.addChild(square);
    for (int x = 0; x < 3; ++x) {
        square->setX(x * 10);
        render();
    }
    EXPECT_EQ(square->paints, 3);
}

TEST_F(PictureCache, ChangeInsideACachedContainerDrawsItAgain)
{
    auto holder = stage.addChild(std::make_shared<Sprite>());
    holder->addChild(square);
    auto other = holder->addChild(rect(50, 0, 20, 20, 0x00FF00));
    holder->setCacheAsBitmap(true);
    render();
    holder->setY(10);
    render();
    EXPECT_EQ(square->paints, 1);
    other->setX(10);
    render();
    EXPECT_EQ(square->paints, 2);
    EXPECT_EQ(pixel(75, 20), 0xFF00FF00u);
    EXPECT_TRUE(isWhite(55, 20));
}

// A tall cached list under a moving window: the picture is drawn once and the
// window shows the part of it that it should.
TEST_F(PictureCache, MovingTheScrollRectReusesThePicture)
{
    auto list = stage.addChild(std::make_shared<Sprite>());
    list->addChild(square);
    list->addChild(rect(0, 200, 40, 40, 0x0000FF));
    list->setCacheAsBitmap(true);
    list->setScrollRect(QRectF(0, 0, 100, 100));
    render();
    EXPECT_LT(qGreen(pixel(20, 20)), 128);
    for (double top : { 50.0, 150.0, 190.0 }) {
        list->setScrollRect(QRectF(0, top, 100, 100));
        ASSERT_TRUE(renderer.renderIfDirty(stage, frame));
    }
    EXPECT_EQ(square->paints, 1);
    // The blue row, 200 down the content, is 10 below the window's top.
    EXPECT_EQ(pixel(20, 30), 0xFF0000FFu);
    EXPECT_TRUE(isWhite(20, 5));
    EXPECT_TRUE(isWhite(20, 105));
}

TEST_F(PictureCache, ShadowedObjectKeepsItsPicture)
{
    stage.addChild(square)->setFilters({ DropShadowFilter {} });
    render();
    square->setPosition(30, 30);
    render();
    EXPECT_EQ(square->paints, 1);
    EXPECT_LT(qRed(pixel(73, 73)), 255);
}

// Out of view a changed cached object is not drawn; it is when it comes back.
TEST_F(PictureCache, PictureOutOfViewIsDrawnWhenItComesBack)
{
    auto holder = stage.addChild(std::make_shared<Sprite>());
    holder->addChild(square)->setCacheAsBitmap(true);
    render();
    holder->setX(500);
    square->setColor(0xFF0000FFu);
    render();
    EXPECT_EQ(square->paints, 1);
    holder->setX(0);
    render();
    EXPECT_EQ(square->paints, 2);
    expectBlueAt(20, 20);
}

TEST_F(PictureCache, TurningCachingOffPaintsDirectly)
{
    stage.addChild(square)->setCacheAsBitmap(true);
    render();
    square->setCacheAsBitmap(false);
    EXPECT_EQ(square->renderCache(), nullptr);
    render();
    render();
    EXPECT_EQ(square->paints, 3);
}

// A picture is drawn at no less than its parent's scale, so a pop-in from a
// small scale reuses it; shown well beyond the scale it was drawn at, it is
// drawn again rather than blurred.
TEST_F(PictureCache, PictureIsDrawnAgainOnlyWhenMagnified)
{
    stage.addChild(square)->setCacheAsBitmap(true);
    for (double scale : { 0.1, 0.5, 1.0 }) {
        square->setScale(scale);
        render();
    }
    EXPECT_EQ(square->paints, 1);
    square->setScale(2);
    render();
    EXPECT_EQ(square->paints, 2);
    EXPECT_EQ(square->renderCache()->pixelScale, 2);
    EXPECT_EQ(pixel(79, 79), 0xFFFF0000u);
}

TEST_F(PictureCache, TakingFiltersAwayDropsThePicture)
{
    stage.addChild(square)->setFilters({ DropShadowFilter {} });
    render();
    ASSERT_NE(square->renderCache(), nullptr);
    square->setFilters({});
    render();
    EXPECT_EQ(square->renderCache(), nullptr);
    EXPECT_TRUE(isWhite(44, 44));
}

TEST_F(PictureCache, TurningAShadowedObjectDrawsItAgain)
{
    stage.addChild(square)->setFilters({ DropShadowFilter {} });
    render();
    square->setRotation(10);
    render();
    EXPECT_EQ(square->paints, 2);
}

// A turn about the vertical axis projects the vectors rather than the picture,
// and the picture serves again once the object is flat.
TEST_F(PictureCache, AnObjectTurnedAboutTheVerticalAxisIsDrawnFromItsPicture)
{
    stage.addChild(square)->setCacheAsBitmap(true);
    square->setX(40);
    const auto* picture = pictureThenTurned();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(square->paints, 1);
    EXPECT_EQ(square->renderCache(), picture);
    // Narrower than flat, its edge away from the axis taller than the one on it.
    EXPECT_EQ(qRed(pixel(45, 20)), 255);
    EXPECT_EQ(qRed(pixel(74, 40)), 255);
    EXPECT_TRUE(isWhite(78, 20));
    EXPECT_TRUE(isWhite(42, 41));

    // Changed while turned: drawn again, and shown so.
    turnBlue(45, 20);
    EXPECT_EQ(square->paints, 2);
}

TEST_F(PictureCache, AnyOtherPerspectiveIsPaintedFromItsVectorsAndKeepsItsPicture)
{
    // A turn inside a rotated parent takes the picture's columns off the device's.
    auto tilted = stage.addChild(std::make_shared<Sprite>());
    tilted->setRotation(10);
    tilted->addChild(square)->setCacheAsBitmap(true);
    square->setX(40);
    const auto* picture = pictureThenTurned();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(square->paints, 3);
    EXPECT_EQ(square->renderCache(), picture);
    square->setRotationY(0);
    render();
    EXPECT_EQ(square->paints, 3);
    EXPECT_EQ(qRed(pixel(55, 25)), 255);

    // Changed while turned: the old picture is not shown again.
    square->setRotationY(30);
    square->setColor(0xFF0000FFu);
    render();
    EXPECT_EQ(square->renderCache(), nullptr);
    square->setRotationY(0);
    render();
    EXPECT_EQ(qBlue(pixel(55, 25)), 255);
}

TEST_F(PictureCache, APictureOfContentPastBothSidesOfTheScreenHoldsOnlyWhatShows)
{
    auto band = stage.addChild(std::make_shared<WideBand>());
    band->setCacheAsBitmap(true);
    render();
    ASSERT_NE(band->renderCache(), nullptr);
    EXPECT_LE(band->renderCache()->image.width(), 122);
    EXPECT_LE(band->renderCache()->image.height(), 122);
    EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(59, 119), 0xFFFF0000u);
    EXPECT_EQ(pixel(60, 0), 0xFF0000FFu);
    EXPECT_EQ(pixel(119, 119), 0xFF0000FFu);
}

TEST_F(PictureCache, MovedToShowWhatItsPictureLeftOutAnObjectIsDrawnWholeFromThenOn)
{
    auto band = stage.addChild(std::make_shared<WideBand>());
    band->setCacheAsBitmap(true);
    render();
    band->setX(40);
    render();
    EXPECT_EQ(band->paints, 2);
    EXPECT_TRUE(band->picturesWhole());
    EXPECT_EQ(pixel(0, 60), 0xFFFF0000u);
    EXPECT_EQ(pixel(99, 60), 0xFFFF0000u);
    EXPECT_EQ(pixel(100, 60), 0xFF0000FFu);
    // The whole picture serves every place from then on.
    for (double x : { -50.0, 0.0, 30.0 }) {
        band->setX(x);
        render();
        EXPECT_EQ(pixel(qRound(59 + x), 60), 0xFFFF0000u) << x;
        EXPECT_EQ(pixel(qRound(60 + x), 60), 0xFF0000FFu) << x;
    }
    EXPECT_EQ(band->paints, 2);
}
