/*
 * Splits affine transforms into a placement and a leftover shear, then checks that the two
 * together give the original mapping back. A parameterized test covers mirrored, rotated and
 * skewed cases, and a plain one pins the exact values for a shear-free transform.
 */
#include "stage/assets/ArtPlacement.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

class ArtPlacementSplit : public ::testing::TestWithParam<QTransform> { };

TEST_P(ArtPlacementSplit, ShearThenPlacementGivesTheTransformBack)
{
    const QTransform original = GetParam();
    QTransform shear;
    const ArtPlacement placement = ArtPlacement::split(original, shear);
    // In Qt the left factor applies first, so the order here is shear, then placement.
    const QTransform joined = shear * placement.transform();
    // Three points off one line fix an affine map; the fourth is an extra check.
    for (QPointF p : { QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(-3, 7) }) {
        EXPECT_NEAR(joined.map(p).x(), original.map(p).x(), 1e-9);
        EXPECT_NEAR(joined.map(p).y(), original.map(p).y(), 1e-9);
    }
    // Only the shear stays behind: no translation, no scale of x.
    EXPECT_EQ(shear.dx(), 0);
    EXPECT_EQ(shear.dy(), 0);
    EXPECT_EQ(shear.m11(), 1);
    EXPECT_EQ(shear.m12(), 0);
}

INSTANTIATE_TEST_SUITE_P(Transforms, ArtPlacementSplit,
    ::testing::Values(QTransform(), QTransform::fromTranslate(5, -3), QTransform().rotate(30).scale(2, 3),
        QTransform().scale(-1, 1), QTransform().scale(1, -2).rotate(-120), QTransform(1, 0, 0.5, 1, 10, 20),
        QTransform(1, 0.3, 0, 1, 0, 0), QTransform().translate(4, 4).rotate(45).shear(0.2, 0.1)));

TEST(ArtPlacement, RotationAndScaleComeOutAsDisplayObjectsTakeThem)
{
    QTransform shear;
    // Chained calls apply last to first: scaling comes before turning, so no shear arises.
    const ArtPlacement p = ArtPlacement::split(QTransform().translate(100, 300).rotate(90).scale(2, 0.5), shear);
    EXPECT_TRUE(shear.isIdentity());
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 300, 1e-9);
    EXPECT_NEAR(p.rotation, 90, 1e-9);
    EXPECT_NEAR(p.scaleX, 2, 1e-9);
    EXPECT_NEAR(p.scaleY, 0.5, 1e-9);
}

} // namespace
