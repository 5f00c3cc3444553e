/*
 * Checks the geometry of display objects without painting: size against scale, bounds in various
 * coordinate spaces, point conversion, and how masks and scroll rects change what is measured.
 * Small trees are built from drawn boxes, and the expected numbers follow from each object's
 * position, scale and rotation on the way up to the space asked for.
 */
#include "stage/display/Shape.h"
#include "stage/display/Sprite.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

// x and y shift the drawing inside the shape's own space; the shape's position stays at the
// origin.
std::shared_ptr<Shape> box(double w, double h, double x = 0, double y = 0)
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x000000);
    shape->graphics().drawRect(x, y, w, h);
    shape->graphics().endFill();
    return shape;
}

// Compares with a tolerance because rotations and inverted transforms leave rounding errors in the
// last digits.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

} // namespace

TEST(DisplayObject, SettingWidthOrHeightScales)
{
    auto shape = box(100, 50);
    // The scale comes from the unscaled size: 200 / 100 gives 2, and the y scale is left alone.
    shape->setWidth(200);
    EXPECT_DOUBLE_EQ(shape->scaleX(), 2);
    EXPECT_DOUBLE_EQ(shape->scaleY(), 1);
    EXPECT_DOUBLE_EQ(shape->width(), 200);
    shape->setHeight(25);
    EXPECT_DOUBLE_EQ(shape->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(shape->height(), 25);
}

TEST(DisplayObject, WidthOfAContainerCountsItsChildrenAsPlaced)
{
    auto parent = std::make_shared<Sprite>();
    parent->addChild(box(10, 10));
    auto far = parent->addChild(box(10, 10));
    far->setPosition(90, 40);
    far->setScale(2);
    // The second box reaches 90 + 10 * 2 = 110 across and 40 + 10 * 2 = 60 down.
    EXPECT_DOUBLE_EQ(parent->width(), 110);
    EXPECT_DOUBLE_EQ(parent->height(), 60);
    // 55 is half of the 110 measured from the children, so the container itself gets scale 0.5.
    parent->setWidth(55);
    EXPECT_DOUBLE_EQ(parent->scaleX(), 0.5);
}

TEST(DisplayObject, ScrollRectIsTheSizeOfItsWindow)
{
    auto shape = box(300, 300);
    shape->setScrollRect(QRectF(50, 50, 100, 40));
    EXPECT_DOUBLE_EQ(shape->width(), 100);
    EXPECT_DOUBLE_EQ(shape->height(), 40);
    // The window's 100 pixels are the base, not the 300 drawn: 200 / 100 gives 2.
    shape->setWidth(200);
    EXPECT_DOUBLE_EQ(shape->scaleX(), 2);
}

// A root at the origin holds a (moved, scaled) parent with a child, and a sibling.
TEST(DisplayObject, GetBoundsInAnotherCoordinateSpace)
{
    auto root = std::make_shared<Sprite>();
    auto parent = root->addChild(std::make_shared<Sprite>());
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = parent->addChild(box(10, 20, 5, 0));
    child->setPosition(10, 10);
    auto sibling = root->addChild(std::make_shared<Sprite>());
    sibling->setPosition(20, 20);

    expectRect(child->getBounds(child.get()), QRectF(5, 0, 10, 20));
    expectRect(child->getBounds(parent.get()), QRectF(15, 10, 10, 20));
    // From (15, 10) in the parent, x becomes 100 + 2 * 15 = 130 and y becomes 50 + 2 * 10 = 70,
    // with the size doubled.
    expectRect(child->getBounds(root.get()), QRectF(130, 70, 20, 40));
    // The sibling's origin at (20, 20) is subtracted from the bounds in the root.
    expectRect(child->getBounds(sibling.get()), QRectF(110, 50, 20, 40));
    expectRect(child->getBounds(nullptr), QRectF(130, 70, 20, 40));
    expectRect(parent->getBounds(root.get()), QRectF(130, 70, 20, 40));
}

TEST(DisplayObject, BoundsOfARotatedObjectEncloseIt)
{
    auto root = std::make_shared<Sprite>();
    auto shape = root->addChild(box(20, 10));
    shape->setRotation(90);
    // A quarter turn takes (x, y) to (-y, x), so the 20 by 10 box spans x -10 to 0 and y 0 to 20.
    expectRect(shape->getBounds(root.get()), QRectF(-10, 0, 10, 20));
    // Width is measured after the object's own rotation, so the old height shows up here.
    EXPECT_DOUBLE_EQ(shape->width(), 10);
}

TEST(DisplayObject, LocalAndGlobalPointsRoundTrip)
{
    auto root = std::make_shared<Sprite>();
    auto parent = root->addChild(std::make_shared<Sprite>());
    parent->setPosition(30, 40);
    parent->setRotation(30);
    auto child = parent->addChild(box(10, 10));
    child->setScale(3);
    const QPointF global = child->localToGlobal(QPointF(2, 5));
    const QPointF back = child->globalToLocal(global);
    EXPECT_NEAR(back.x(), 2, 1e-9);
    EXPECT_NEAR(back.y(), 5, 1e-9);
    // Rotation leaves the parent's own origin in place, so only its position remains.
    EXPECT_EQ(parent->localToGlobal(QPointF(0, 0)), QPointF(30, 40));
}

TEST(DisplayObject, MaskChildIsLeftOutOfItsParentsBounds)
{
    auto parent = std::make_shared<Sprite>();
    auto content = parent->addChild(box(10, 10));
    auto mask = parent->addChild(box(500, 500));
    content->setMask(mask);
    EXPECT_DOUBLE_EQ(parent->width(), 10);
}

// A folded panel measures as much as it shows, so a list that holds it scrolls no further.
TEST(DisplayObject, AContainerCountsOfAMaskedChildOnlyWhatTheMaskShows)
{
    auto parent = std::make_shared<Sprite>();
    parent->addChild(box(40, 20));
    auto panel = parent->addChild(box(30, 200));
    panel->setPosition(5, 10);
    auto mask = parent->addChild(box(30, 50));
    mask->setPosition(5, 10);
    panel->setMask(mask);
    // The mask shows the panel from y 10 to 60; unmasked, the panel would reach 210.
    EXPECT_DOUBLE_EQ(parent->height(), 60);
    EXPECT_DOUBLE_EQ(panel->height(), 200); // the masked object itself keeps its whole size
    mask->setHeight(120);
    EXPECT_DOUBLE_EQ(parent->height(), 130);
    // The mask now starts at 400, past the panel's end at 210, so only the 20 high box counts.
    mask->setY(400); // a mask beside the child shows none of it
    EXPECT_DOUBLE_EQ(parent->height(), 20);
}
