/*
 * Draws the demo scene at two screen sizes and checks the saved picture by its pixels. For each
 * test the fixture builds a shell and a scene, takes a shot through a script and loads the file
 * back; the tests then probe points given in design coordinates, which the scene turns into
 * pixels. Where a part should be absent, a point is compared with the background at the same
 * height rather than with a fixed colour, as the background changes downwards.
 */
#include "DemoScene.h"
#include "ScriptFixture.h"
#include "support/PixelCount.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The tolerance holds for each channel on its own and includes its limit.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Drops the alpha and pads to six digits, so that navy reads #005691 in a failure message.
std::string hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0')).toStdString();
}

// The pictures land next to the test program's folder (build/demo) for people to look at.
QString demoPath(QSize size)
{
    // The size is in the name so that the runs at different sizes do not overwrite each other's
    // picture.
    return QCoreApplication::applicationDirPath()
        + QStringLiteral("/../demo/scene-%1x%2.png").arg(size.width()).arg(size.height());
}

} // namespace

class DemoSceneShot : public testing::TestWithParam<QSize> {
protected:
    // The scene must be on the stage before the shot is taken. The asserts stop a test here if the
    // script failed or the file is missing, before it probes an empty image.
    void SetUp() override
    {
        const QSize size = GetParam();
        fixture = std::make_unique<ScriptFixture>(size);
        scene = std::make_unique<DemoScene>(fixture->stage());
        const auto result = fixture->run("shot " + demoPath(size).toStdString());
        ASSERT_EQ(result.error, QString());
        image = QImage(demoPath(size));
        ASSERT_EQ(image.size(), size);
    }

    // Fractions are cut off: at scale 1.5 the design point (3, 1) is read at pixel (4, 1).
    QRgb at(QPointF design) const
    {
        const QPointF p = scene->toStage(design);
        return image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y()));
    }
    // The background at the same height (it changes only from top to bottom).
    QRgb backgroundBeside(QPointF design) const { return at({ 3, design.y() }); }

    // Declared before the scene, so it is destroyed after it and the stage outlives the scene
    // built on it.
    std::unique_ptr<ScriptFixture> fixture;
    std::unique_ptr<DemoScene> scene;
    QImage image;
};

TEST_P(DemoSceneShot, BackgroundRunsFromPaleToLightBlue)
{
    EXPECT_TRUE(near(at({ 2, 1 }), qRgb(0xDB, 0xF5, 0xFB), 4)) << hex(at({ 2, 1 }));
    // One design unit above the lower edge: at 720x1280 that is 852.3, which lands on pixel row
    // 1278 of 1280.
    const double bottom = GetParam().height() / scene->scale() - 1;
    EXPECT_TRUE(near(at({ 2, bottom }), qRgb(0xB5, 0xEA, 0xF7), 4)) << hex(at({ 2, bottom }));
}

TEST_P(DemoSceneShot, BannerIsARoundedGradientWithTwoStylesOfText)
{
    const QRectF banner = DemoScene::Banner;
    // Six units in from the ends the gradient has hardly begun to change, and 30 above the bottom
    // is clear of the rounded corners.
    const QRgb left = at({ banner.left() + 6, banner.bottom() - 30 });
    const QRgb right = at({ banner.right() - 6, banner.bottom() - 30 });
    EXPECT_TRUE(near(left, qRgb(0x00, 0x56, 0x91), 12)) << hex(left);
    EXPECT_TRUE(near(right, qRgb(0x00, 0xa1, 0xe2), 12)) << hex(right);
    // The corner is cut round.
    EXPECT_EQ(at(banner.topLeft() + QPointF(2, 2)), backgroundBeside(banner.topLeft() + QPointF(2, 2)));

    // The counting works in picture pixels, so the rectangles are scaled here. The least count
    // grows with the area: 300 pixels at scale 1, 675 at 1.5.
    const double s = scene->scale();
    const QRectF titleLine(QPointF(banner.left() + 24, banner.top() + 14) * s, QSizeF(200, 40) * s);
    const QRectF bodyLine(QPointF(banner.left() + 24, banner.top() + 64) * s, QSizeF(380, 50) * s);
    // A strip from 12 to 4 above the banner's bottom: bright pixels here would mean the text had
    // wrapped onto too many lines.
    const QRectF belowText(QPointF(banner.left() + 24, banner.bottom() - 12) * s, QSizeF(380, 8) * s);
    EXPECT_GT(countPixels(image, titleLine.toAlignedRect(), isBright), 300 * s * s);
    EXPECT_GT(countPixels(image, bodyLine.toAlignedRect(), isBright), 300 * s * s);
    EXPECT_EQ(countPixels(image, belowText.toAlignedRect(), isBright), 0);
}

TEST_P(DemoSceneShot, TheMaskKeepsOnlyTheRoundBubble)
{
    const QPointF c = DemoScene::BubbleCentre;
    const double r = DemoScene::BubbleRadius;
    // Inside the circle the stripes show; just outside it, within their square, they do not.
    EXPECT_NE(at(c), backgroundBeside(c)) << hex(at(c));
    // These points are at most 140 from the centre, so the stripes, which reach 160, would cover
    // them without the mask. The diagonal one is 96 across and 96 down, about 136 away and so
    // beyond the ring.
    for (const QPointF outside : { c + QPointF(r + 20, 0), c + QPointF(-(r + 20), 0), c + QPointF(0, r + 20), c + QPointF(r * 0.8, r * 0.8) })
        EXPECT_EQ(at(outside), backgroundBeside(outside)) << outside.x() << "," << outside.y();
    const QRgb ring = at(c + QPointF(r, 0));
    EXPECT_TRUE(near(ring, qRgb(0x00, 0x56, 0x91), 24)) << hex(ring);
}

TEST_P(DemoSceneShot, ThePlayButtonCastsAShadowBelowIt)
{
    const QRectF button = DemoScene::Button;
    const QRgb top = at({ button.center().x(), button.top() + 4 });
    EXPECT_TRUE(near(top, qRgb(0xa5, 0xc5, 0x4c), 16)) << hex(top);
    const QPointF underneath(button.center().x(), button.bottom() + 4);
    // Darkness is compared with the background beside it, since the shadow is translucent and has
    // no fixed colour.
    EXPECT_LT(qGray(at(underneath)), qGray(backgroundBeside(underneath)) - 15) << hex(at(underneath));
    // Nothing of the shadow above the button (it falls straight down).
    const QPointF above(button.center().x(), button.top() - 6);
    EXPECT_TRUE(near(at(above), backgroundBeside(above), 3)) << hex(at(above));
}

TEST_P(DemoSceneShot, TheCardIsHalfTurnedAboutItsMiddle)
{
    const QPointF c = DemoScene::CardCentre;
    // The middle is bare card: the label ends above it and the green dot begins 12 below.
    EXPECT_TRUE(near(at(c), qRgb(255, 255, 255), 2)) << hex(at(c));
    // A flat card would cover these points; turned it is much narrower.
    for (const double dx : { -85.0, 85.0 }) {
        // Flat, the card reaches 100 to either side; turned by 55 degrees it reaches about 57. So
        // 85 must show background and 35 must show card.
        const QPointF side = c + QPointF(dx, 0);
        EXPECT_EQ(at(side), backgroundBeside(side)) << dx;
    }
    // But it is not edge-on: its sides are still well away from the middle.
    for (const double dx : { -35.0, 35.0 })
        EXPECT_NE(at(c + QPointF(dx, 0)), backgroundBeside(c + QPointF(dx, 0))) << dx;
}

// The sizes give scales of 1 and 1.5 and differ in proportion too. The names come out as 480x800
// and 720x1280, as GoogleTest allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Sizes, DemoSceneShot, testing::Values(QSize(480, 800), QSize(720, 1280)),
    [](const testing::TestParamInfo<QSize>& info) {
        return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
    });
