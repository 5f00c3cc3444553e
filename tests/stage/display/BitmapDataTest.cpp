/*
 * Exercises an in-memory bitmap through its pixel calls and by drawing into it. Callers pass and
 * receive plain ARGB values, while the image behind them is premultiplied, so several tests pin
 * down that conversion. Others cover opaque bitmaps, clipping at the edges, and drawing a display
 * object or another bitmap through a matrix. The last disposes of a bitmap and checks that later
 * use has no effect.
 */
#include "stage/display/BitmapData.h"
#include "stage/display/Shape.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

// The square fills (0,0) to (10,10) in its own coordinates, which the drawing test relies on for
// its numbers.
std::shared_ptr<Shape> redSquare()
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 10, 10);
    shape->graphics().endFill();
    return shape;
}

} // namespace

TEST(BitmapData, FillsTransparentOrOpaque)
{
    BitmapData clear(4, 4, true, 0x00000000);
    EXPECT_EQ(clear.getPixel32(1, 1), 0u);
    // The fill has alpha 0, but an opaque bitmap forces it to 0xFF.
    BitmapData opaque(4, 4, false, 0x00336699);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFF336699u);
    EXPECT_FALSE(opaque.transparent());
    EXPECT_EQ(opaque.image().format(), QImage::Format_ARGB32_Premultiplied);
}

TEST(BitmapData, Pixel32RoundTripsUnpremultipliedValues)
{
    BitmapData data(4, 4, true, 0);
    // The half-transparent values use only channels of 0 or 255, which survive the trip: 255 at
    // alpha 0x80 is stored as 0x80 and comes back as 255. In-between channels could lose a step to
    // rounding.
    for (std::uint32_t argb : { 0xFF123456u, 0x80FF0000u, 0x8000FF00u, 0xFF000000u, 0x00000000u, 0xFFFFFFFFu }) {
        data.setPixel32(2, 3, argb);
        EXPECT_EQ(data.getPixel32(2, 3), argb) << std::hex << argb;
    }
    // Stored premultiplied, as the renderer wants it.
    data.setPixel32(0, 0, 0x80FF0000u);
    EXPECT_EQ(data.image().pixel(0, 0), qPremultiply(0x80FF0000u));
}

TEST(BitmapData, OpaqueBitmapKeepsFullAlpha)
{
    BitmapData data(2, 2, false, 0xFFFFFFFF);
    data.setPixel32(0, 0, 0x10FF0000u);
    // The alpha of 0x10 is dropped without darkening or blending the red.
    EXPECT_EQ(data.getPixel32(0, 0), 0xFFFF0000u);
}

TEST(BitmapData, PixelsOutsideAreZeroAndIgnored)
{
    BitmapData data(2, 2, true, 0xFFFFFFFF);
    data.setPixel32(5, 0, 0xFF000000u);
    data.setPixel32(-1, 0, 0xFF000000u);
    EXPECT_EQ(data.getPixel32(5, 0), 0u);
    EXPECT_EQ(data.getPixel32(1, 1), 0xFFFFFFFFu);
}

TEST(BitmapData, FillRectReplacesPixels)
{
    BitmapData data(10, 10, true, 0xFFFF0000);
    data.fillRect(QRect(2, 2, 3, 3), 0x00000000);
    EXPECT_EQ(data.getPixel32(3, 3), 0u);
    // A rectangle at 2 of width 3 covers columns 2 to 4, so column 5 is the first untouched one.
    EXPECT_EQ(data.getPixel32(5, 3), 0xFFFF0000u);
    // The rectangle reaches past the edge and is clipped to pixels 8 and 9. Its half-transparent
    // blue replaces the red rather than blending with it.
    data.fillRect(QRect(8, 8, 10, 10), 0x800000FF);
    EXPECT_EQ(data.getPixel32(9, 9), 0x800000FFu);
}

// The shape's own position is left out: only the matrix places it.
TEST(BitmapData, DrawsADisplayObjectThroughAMatrix)
{
    BitmapData data(40, 40, true, 0);
    auto shape = redSquare();
    shape->setPosition(100, 100);
    QTransform matrix;
    // Points are scaled first and then moved, so the square's corner (10,10) lands on (25,20). The
    // pixels tested below lie just inside and outside the box from (5,5) to (25,20).
    matrix.translate(5, 5);
    matrix.scale(2, 1.5);
    data.draw(*shape, matrix);
    EXPECT_EQ(data.getPixel32(6, 6), 0xFFFF0000u);
    EXPECT_EQ(data.getPixel32(24, 19), 0xFFFF0000u);
    EXPECT_EQ(data.getPixel32(26, 10), 0u);
    EXPECT_EQ(data.getPixel32(10, 21), 0u);
    EXPECT_EQ(data.getPixel32(3, 3), 0u);
}

TEST(BitmapData, DrawsAnotherBitmapData)
{
    BitmapData source(4, 4, true, 0xFF00FF00);
    BitmapData target(20, 20, false, 0xFFFFFFFF);
    target.draw(source, QTransform::fromTranslate(10, 10));
    EXPECT_EQ(target.getPixel32(11, 11), 0xFF00FF00u);
    EXPECT_EQ(target.getPixel32(9, 9), 0xFFFFFFFFu);
    // Four pixels placed at 10 cover 10 to 13, so 14 keeps the background.
    EXPECT_EQ(target.getPixel32(14, 14), 0xFFFFFFFFu);
}

TEST(BitmapData, SmoothingBlendsAScaledBitmap)
{
    BitmapData checker(2, 1, true, 0xFF000000);
    checker.setPixel32(1, 0, 0xFFFFFFFFu);
    BitmapData sharp(20, 1, false), smooth(20, 1, false);
    // Scaled by ten, the black pixel covers columns 0 to 9 and the white one 10 to 19. Without
    // smoothing the edge is hard between 9 and 10; with it, column 10 mixes both.
    sharp.draw(checker, QTransform::fromScale(10, 1), false);
    smooth.draw(checker, QTransform::fromScale(10, 1), true);
    EXPECT_EQ(sharp.getPixel32(9, 0), 0xFF000000u);
    EXPECT_EQ(sharp.getPixel32(10, 0), 0xFFFFFFFFu);
    const int grey = qRed(smooth.getPixel32(10, 0));
    EXPECT_GT(grey, 0);
    EXPECT_LT(grey, 255);
}

TEST(BitmapData, DisposeReleasesThePixels)
{
    BitmapData data(8, 8);
    int changes = 0;
    auto watch = data.onChanged([&] { ++changes; });
    data.dispose();
    EXPECT_TRUE(data.disposed());
    EXPECT_EQ(data.width(), 0);
    EXPECT_EQ(data.getPixel32(0, 0), 0u);
    EXPECT_EQ(changes, 1);
    data.setPixel32(0, 0, 0xFFFFFFFF);
    data.draw(*redSquare());
    // Disposing counted as one change; writing and drawing afterwards must not report another.
    EXPECT_EQ(changes, 1);
}
