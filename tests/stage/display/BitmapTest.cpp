/*
 * Renders bitmaps through the shared fixture and reads single pixels back to check placement,
 * scaling, smoothing and repainting. The cases share a pixel buffer that the bitmaps only refer
 * to, so a change to the buffer must reach the stage with no call on the bitmap.
 */
#include "../render/RenderFixture.h"

#include "stage/display/Bitmap.h"

using namespace stage;

namespace {

class BitmapShow : public RenderFixture {
protected:
    std::shared_ptr<BitmapData> data = std::make_shared<BitmapData>(40, 20, true, 0xFF0000FF);
};

} // namespace

TEST_F(BitmapShow, ShowsItsDataAtNaturalSize)
{
    auto bitmap = stage.addChild(std::make_shared<Bitmap>(data));
    bitmap->setPosition(10, 10);
    render();
    EXPECT_EQ(pixel(11, 11), 0xFF0000FFu);
    // The bitmap covers x 10 to 50 and y 10 to 30, so (49, 29) is its last pixel.
    EXPECT_EQ(pixel(49, 29), 0xFF0000FFu);
    EXPECT_TRUE(isWhite(51, 15));
    EXPECT_TRUE(isWhite(20, 31));
    EXPECT_EQ(bitmap->getBounds(bitmap.get()), QRectF(0, 0, 40, 20));
    EXPECT_EQ(bitmap->getBounds(nullptr), QRectF(10, 10, 40, 20));
}

TEST_F(BitmapShow, SettingWidthAndHeightScales)
{
    auto bitmap = stage.addChild(std::make_shared<Bitmap>(data));
    bitmap->setWidth(80);
    bitmap->setHeight(10);
    EXPECT_DOUBLE_EQ(bitmap->scaleX(), 2);
    EXPECT_DOUBLE_EQ(bitmap->scaleY(), 0.5);
    render();
    EXPECT_EQ(pixel(79, 9), 0xFF0000FFu);
    EXPECT_TRUE(isWhite(79, 11));
}

TEST_F(BitmapShow, ChangedPixelsRepaintTheStage)
{
    stage.addChild(std::make_shared<Bitmap>(data));
    render();
    // render() has used up the pending change, so with nothing altered since, no repaint may
    // happen.
    EXPECT_FALSE(renderer.renderIfDirty(stage, frame));
    data->setPixel32(5, 5, 0xFFFF0000u);
    EXPECT_TRUE(renderer.renderIfDirty(stage, frame));
    EXPECT_EQ(pixel(5, 5), 0xFFFF0000u);
}

TEST_F(BitmapShow, SmoothingBlendsWhenScaled)
{
    auto checker = std::make_shared<BitmapData>(2, 1, true, 0xFF000000);
    checker->setPixel32(1, 0, 0xFFFFFFFFu);
    auto sharp = stage.addChild(std::make_shared<Bitmap>(checker, false));
    auto smooth = stage.addChild(std::make_shared<Bitmap>(checker, true));
    sharp->setScale(20);
    smooth->setScale(20);
    smooth->setY(40);
    render();
    // Two source pixels scaled by 20 meet at x = 20: unsmoothed, column 19 is still pure black.
    EXPECT_EQ(pixel(19, 10), 0xFF000000u);
    // Row 50 lies in the smoothed copy, moved down to y 40; beside the seam it must be neither
    // black nor white.
    const int grey = qRed(pixel(20, 50));
    EXPECT_GT(grey, 0);
    EXPECT_LT(grey, 255);
}

TEST_F(BitmapShow, DisposedDataShowsNothing)
{
    auto bitmap = stage.addChild(std::make_shared<Bitmap>(data));
    data->dispose();
    render();
    EXPECT_TRUE(isWhite(5, 5));
    EXPECT_TRUE(bitmap->getBounds(nullptr).isEmpty());
}
