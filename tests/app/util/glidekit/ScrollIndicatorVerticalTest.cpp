/*
 * Checks that the indicator keeps its two 3-high caps at any tested height and fills the space
 * between them with a stretched middle piece. One set of tests reads the geometry of the three
 * child pieces; another draws the bar into an image and samples its pixels. The fixture sets the
 * art folder before either makes a bar.
 */
#include "app/util/glidekit/controls/ScrollIndicatorVertical.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/render/Renderer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class ScrollIndicatorVerticalTest : public ::testing::Test {
protected:
    void SetUp() override { stage::AssetLibrary::setArtFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS "/art")); }

    // Draws the bar alone on a clear image, larger than the bar on the right and below so that
    // stray drawing would show.
    static QImage draw(const ScrollIndicatorVertical& bar)
    {
        QImage image(20, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        stage::Renderer::drawObject(bar, painter, QTransform());
        return image;
    }
};

struct HeightCase {
    double height;
    double middleHeight;
    double bottomY;
};

class IndicatorHeightTest : public ScrollIndicatorVerticalTest, public ::testing::WithParamInterface<HeightCase> { };

TEST_P(IndicatorHeightTest, StretchesTheMiddleAndMovesTheBottomCap)
{
    const HeightCase c = GetParam();
    ScrollIndicatorVertical bar;
    bar.setHeight(c.height);
    const stage::Container& pieces = bar;
    ASSERT_EQ(pieces.numChildren(), 3);
    EXPECT_EQ(pieces.childAt(0)->y(), 0);
    EXPECT_DOUBLE_EQ(pieces.childAt(0)->height(), 3);
    EXPECT_EQ(pieces.childAt(1)->y(), 3);
    EXPECT_DOUBLE_EQ(pieces.childAt(1)->height(), c.middleHeight);
    EXPECT_EQ(pieces.childAt(2)->y(), c.bottomY);
    EXPECT_DOUBLE_EQ(pieces.childAt(2)->height(), 3);
    EXPECT_EQ(bar.height(), c.height);
    // The height must read the same through the base class, not as the rounded sum of the pieces.
    EXPECT_EQ(static_cast<const stage::DisplayObject&>(bar).height(), c.height);
    EXPECT_DOUBLE_EQ(bar.getBounds(&bar).width(), 10);
}

INSTANTIATE_TEST_SUITE_P(Heights, IndicatorHeightTest,
    ::testing::Values(HeightCase { 50, 44, 47 }, HeightCase { 10, 4, 7 }, HeightCase { 30.4, 24, 27 }, HeightCase { 36.5, 31, 34 }));

TEST_F(ScrollIndicatorVerticalTest, DrawsARoundedTranslucentBarOfItsHeight)
{
    ScrollIndicatorVertical bar;
    bar.setHeight(60);
    const QImage image = draw(bar);
    const QColor middle = image.pixelColor(5, 30);
    EXPECT_GT(middle.alpha(), 60);
    EXPECT_LT(middle.alpha(), 200);
    // The same tint from the caps through the middle.
    EXPECT_EQ(image.pixelColor(5, 1), middle);
    // Row 58 lies in the bottom cap, which covers 57 to 59.
    EXPECT_EQ(image.pixelColor(5, 58), middle);
    // Rounded ends: the corners are (nearly) clear.
    EXPECT_LT(image.pixelColor(0, 0).alpha(), middle.alpha() / 2);
    EXPECT_LT(image.pixelColor(9, 59).alpha(), middle.alpha() / 2);
    // Nothing outside the bar.
    EXPECT_EQ(image.pixelColor(5, 62).alpha(), 0);
    EXPECT_EQ(image.pixelColor(12, 30).alpha(), 0);
}

} // namespace
