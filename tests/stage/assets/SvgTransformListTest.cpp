/*
 * Parses SVG transform lists and checks the result by mapping a point through it, rather than by
 * comparing matrix entries. The table covers each function with its optional arguments, the order
 * of composition and a blank list, which leaves points where they are. Malformed lists must give
 * an empty optional.
 */
#include "stage/assets/SvgTransformList.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

struct TransformCase {
    const char* text;
    QPointF from;
    QPointF to;
};

class SvgTransformListMaps : public ::testing::TestWithParam<TransformCase> { };

TEST_P(SvgTransformListMaps, MapsPointsAsSvgDoes)
{
    const auto t = SvgTransformList::parse(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(t.has_value());
    const QPointF mapped = t->map(GetParam().from);
    // Rotations and skews come from trigonometry, so the comparison allows for rounding.
    EXPECT_NEAR(mapped.x(), GetParam().to.x(), 1e-9);
    EXPECT_NEAR(mapped.y(), GetParam().to.y(), 1e-9);
}

// "rotate(90 10 10)" turns about (10,10): (20,10) lies (10,0) from the centre, turns to (0,10) and
// lands on (10,20). "matrix(2 0 0 3 5 6)" takes (1,1) to (2+5, 3+6), which is (7,9).
INSTANTIATE_TEST_SUITE_P(Functions, SvgTransformListMaps,
    ::testing::Values(
        TransformCase { "translate(10,20)", { 0, 0 }, { 10, 20 } },
        TransformCase { "translate(10)", { 1, 1 }, { 11, 1 } },
        TransformCase { "scale(2)", { 1, 1 }, { 2, 2 } },
        TransformCase { "scale(2 3)", { 1, 1 }, { 2, 3 } },
        TransformCase { "rotate(90)", { 1, 0 }, { 0, 1 } },
        TransformCase { "rotate(90 10 10)", { 20, 10 }, { 10, 20 } },
        TransformCase { "skewX(45)", { 0, 1 }, { 1, 1 } },
        TransformCase { "skewY(45)", { 1, 0 }, { 1, 1 } },
        TransformCase { "matrix(2 0 0 3 5 6)", { 1, 1 }, { 7, 9 } },
        TransformCase { "matrix(0,1,-1,0,0,0)", { 1, 0 }, { 0, 1 } },
        // The rightmost function applies first.
        TransformCase { "translate(10 0) scale(2)", { 1, 0 }, { 12, 0 } },
        TransformCase { "scale(2),translate(10 0)", { 1, 0 }, { 22, 0 } },
        TransformCase { "  ", { 3, 4 }, { 3, 4 } }));

TEST(SvgTransformList, RejectsMalformedLists)
{
    // Argument counts matter too: rotate takes one or three, so two are refused.
    for (const char* text : { "rotate(", "wobble(1)", "scale()", "translate(1 2 3)", "rotate(1 2)", "translate 1 2" })
        EXPECT_FALSE(SvgTransformList::parse(QString::fromUtf8(text)).has_value()) << text;
}

} // namespace
