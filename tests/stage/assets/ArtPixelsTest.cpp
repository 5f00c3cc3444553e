#include "stage/assets/AssetLibrary.h"
#include "stage/render/Renderer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace stage;

namespace {

QImage paint(const DisplayObject& art, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Renderer::drawObject(art, painter, QTransform());
    return image;
}

void expectColor(const QImage& image, QPoint at, QRgb expected, int tolerance = 2)
{
    const QRgb actual = image.pixel(at);
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance) << "at " << at.x() << "," << at.y();
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance) << "at " << at.x() << "," << at.y();
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance) << "at " << at.x() << "," << at.y();
}

class ArtPixelsTest : public ::testing::Test {
protected:
    void SetUp() override { AssetLibrary::setArtFolder(QStringLiteral(BUMBLEKIN_TEST_FIXTURES "/art")); }
};

TEST_F(ArtPixelsTest, OnlyTheCurrentFrameIsDrawn)
{
    auto card = AssetLibrary::create(QStringLiteral("MomentCard"));
    auto front = card->child<MovieClip>(u"front");
    front->gotoAndStop(QStringLiteral("bath"));
    const QImage bath = paint(*card, QSize(480, 480));
    expectColor(bath, QPoint(220, 240), 0xFF00A1E2); // the duck
    expectColor(bath, QPoint(240, 120), 0xFFB5EAF7); // the card under the frames
    expectColor(bath, QPoint(240, 91), 0xFFFFFFFF); // the rim above them

    front->gotoAndStop(QStringLiteral("quiet"));
    expectColor(paint(*card, QSize(480, 480)), QPoint(220, 240), 0xFF005691); // the moon
}

TEST_F(ArtPixelsTest, GradientsRunAcrossTheirShapes)
{
    auto gallery = AssetLibrary::create(QStringLiteral("Gallery"));
    const QImage image = paint(*gallery, QSize(480, 800));
    // Top to bottom of the sky, the second stop half transparent over black.
    expectColor(image, QPoint(240, 0), 0xFF00A1E2, 3);
    expectColor(image, QPoint(240, 199), qRgb(0xDB / 2, 0xF5 / 2, 0xFB / 2), 4);
    // Left to right of the user-space strip, at its middle halfway between the stops.
    expectColor(image, QPoint(240, 210), qRgb((0x00 + 0xDB / 2) / 2, (0xA1 + 0xF5 / 2) / 2, (0xE2 + 0xFB / 2) / 2), 6);
    // The skewed slab: its bottom edge reaches further right than its top.
    expectColor(image, QPoint(165, 638), 0xFF86B240);
    expectColor(image, QPoint(165, 602), 0xFF000000);
}

} // namespace
