/*
 * Parses path data into a QPainterPath and judges it by its geometry and by the error offset the
 * parser reports. One table checks the bounds of well-formed data. Another checks malformed data,
 * where the path keeps what came before the error. Two single tests look at the built path itself:
 * the elements an arc turns into, and the current point after a close.
 */
#include "stage/assets/SvgPathData.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

struct BoundsCase {
    const char* data;
    QRectF bounds;
};

class SvgPathDataBounds : public ::testing::TestWithParam<BoundsCase> { };

TEST_P(SvgPathDataBounds, DrawsTheGeometryTheDataDescribes)
{
    // Starts at a value other than -1, so the check below also proves that the parser writes -1 on
    // success.
    qsizetype error = 0;
    const QPainterPath path = SvgPathData::parse(QString::fromUtf8(GetParam().data), &error);
    EXPECT_EQ(error, -1);
    // This is the box of the drawn curve, not of its control points, so it shows where a curve
    // really bulges.
    const QRectF b = path.boundingRect();
    const QRectF expected = GetParam().bounds;
    EXPECT_NEAR(b.left(), expected.left(), 0.05);
    EXPECT_NEAR(b.top(), expected.top(), 0.05);
    EXPECT_NEAR(b.right(), expected.right(), 0.05);
    EXPECT_NEAR(b.bottom(), expected.bottom(), 0.05);
}

// Worked case: "M10 10 H30 V40 h-5 v-35" visits (30,10), (30,40), (25,40) and (25,5), so the box
// runs from (10,5) to (30,40). In the S case the control point (10,20) reflects about (10,0) to
// (10,-20), and the second curve peaks at three quarters of that, -15.
INSTANTIATE_TEST_SUITE_P(Commands, SvgPathDataBounds,
    ::testing::Values(
        BoundsCase { "M10 10 L20 10 L20 20 Z", QRectF(10, 10, 10, 10) },
        BoundsCase { "m10 10 l10 0 l0 10 z", QRectF(10, 10, 10, 10) },
        BoundsCase { "M10 10 H30 V40 h-5 v-35", QRectF(10, 5, 20, 35) },
        // Pairs after a moveto are linetos, relative after a relative moveto.
        BoundsCase { "m5 5 10 0 0 10", QRectF(5, 5, 10, 10) },
        BoundsCase { "M.5.5L1-1", QRectF(0.5, -1, 0.5, 1.5) },
        BoundsCase { "M0,0 1e1,2E1", QRectF(0, 0, 10, 20) },
        // The smooth forms reflect the previous control point.
        BoundsCase { "M0 0 C0 20 10 20 10 0 S20 -20 20 0", QRectF(0, -15, 20, 30) },
        BoundsCase { "M0 0 Q10 20 20 0 T40 0", QRectF(0, -10, 40, 20) },
        // Arcs: the sweep flag picks the side, radii too small grow to reach, flags need no separators.
        BoundsCase { "M0 0 A10 10 0 0 1 20 0", QRectF(0, -10, 20, 10) },
        BoundsCase { "M0 0 A10 10 0 0 0 20 0", QRectF(0, 0, 20, 10) },
        BoundsCase { "M0 0 A1 1 0 0 1 20 0", QRectF(0, -10, 20, 10) },
        BoundsCase { "M0 0a10 10 0 0120 0", QRectF(0, -10, 20, 10) },
        BoundsCase { "M10 0 A10 10 0 1 1 0 10", QRectF(0, 0, 20, 20) },
        BoundsCase { "M0 0 A20 10 90 0 1 0 40", QRectF(0, 0, 10, 40) },
        BoundsCase { "M0 0 A0 10 0 0 1 20 5", QRectF(0, 0, 20, 5) }));

TEST(SvgPathData, ArcEndsExactlyAtItsEndPointAndUsesCubics)
{
    const QPainterPath path = SvgPathData::parse(u"M0 0 A10 10 0 1 1 -5 1");
    EXPECT_EQ(path.currentPosition(), QPointF(-5, 1));
    // Starts at 1 to skip the moveto that opens the path.
    for (int i = 1; i < path.elementCount(); ++i)
        EXPECT_NE(path.elementAt(i).type, QPainterPath::LineToElement);
}

TEST(SvgPathData, ClosePathReturnsTheCurrentPointToTheSubpathStart)
{
    // After z the point is back at (10,10), so the relative line ends at (10,20). Had it stayed at
    // (20,10), the end would be (20,20).
    const QPainterPath path = SvgPathData::parse(u"M10 10 l10 0 z l0 10");
    EXPECT_EQ(path.currentPosition(), QPointF(10, 20));
}

// The offset is that of the segment that failed, not of the bad character: in "M0 0 L10 X" it is
// 5, the L. For a repeated argument group without its own letter it is the group's first number,
// 12 in "M0 0 L10 10 20", and the line before it is kept.
struct ErrorCase {
    const char* data;
    qsizetype offset;
    int elements;
};

class SvgPathDataErrors : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(SvgPathDataErrors, DrawsUpToTheErrorAndTellsWhereItIs)
{
    qsizetype error = -1;
    const QPainterPath path = SvgPathData::parse(QString::fromUtf8(GetParam().data), &error);
    EXPECT_EQ(error, GetParam().offset);
    EXPECT_EQ(path.elementCount(), GetParam().elements);
}

INSTANTIATE_TEST_SUITE_P(Bad, SvgPathDataErrors,
    ::testing::Values(
        ErrorCase { "L10 10", 0, 0 },
        ErrorCase { "M0 0 L10 X", 5, 1 },
        ErrorCase { "M0 0 L10 10 20", 12, 2 },
        ErrorCase { "M0 0 A10 10 0 2 1 5 5", 5, 1 },
        ErrorCase { "M0 0 Z 5 5", 7, 1 },
        ErrorCase { "M0 0 L1e999 0", 5, 1 }));

} // namespace
