/*
 * Checks the easing curves against known values, at their ends and outside 0 to 1, and looks at
 * the overshoot of the back curves. One table of samples feeds both the value test and the end
 * test, so a curve added there gets both.
 */
#include "stage/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stage;

namespace {

// Penner's back ease-out with the classic overshoot, written out independently of Qt.
double pennerBackOut(double t)
{
    // At t = 0.5, u is -0.5 and the result is 0.25 * (1.70158 - 1.35079) + 1, about 1.0877,
    // already past the target.
    const double s = 1.70158;
    const double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}

struct Sample {
    const char* name;
    double (*ease)(double);
    double t;
    double expected;
};

// backIn mirrors backOut, so backIn(t) is 1 - backOut(1 - t); at 0.5 both use the same argument.
const Sample samples[] = {
    { "linear", Ease::linear, 0.3, 0.3 },
    { "quadIn", Ease::quadIn, 0.5, 0.25 },
    { "quadOut", Ease::quadOut, 0.5, 0.75 },
    { "quadInOut early", Ease::quadInOut, 0.25, 0.125 },
    { "quadInOut late", Ease::quadInOut, 0.75, 0.875 },
    { "cubicOut", Ease::cubicOut, 0.5, 0.875 },
    { "quartOut", Ease::quartOut, 0.5, 0.9375 },
    { "quartIn", Ease::quartIn, 0.5, 0.0625 },
    { "backOut", Ease::backOut, 0.5, pennerBackOut(0.5) },
    { "backOut late", Ease::backOut, 0.8, pennerBackOut(0.8) },
    { "backIn", Ease::backIn, 0.5, 1 - pennerBackOut(0.5) },
};

} // namespace

TEST(Ease, CurvesHaveTheirStandardValues)
{
    for (const auto& s : samples)
        EXPECT_NEAR(s.ease(s.t), s.expected, 1e-12) << s.name;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOneAndClampsOutside)
{
    for (const auto& s : samples) {
        // Compared exactly, so that a finished tween lands on its target and not just near it.
        EXPECT_EQ(s.ease(0), 0.0) << s.name;
        EXPECT_EQ(s.ease(1), 1.0) << s.name;
        EXPECT_EQ(s.ease(-0.5), 0.0) << s.name;
        EXPECT_EQ(s.ease(1.5), 1.0) << s.name;
    }
}

TEST(Ease, BackOutOvershootsOnceAndSettles)
{
    double highest = 0;
    for (int i = 0; i <= 100; ++i)
        highest = std::max(highest, Ease::backOut(i / 100.0));
    // The classic overshoot of 1.70158 peaks about 10 % past the target.
    EXPECT_NEAR(highest, 1.1, 0.01);
    // The mirrored curve dips below its start before it rises.
    EXPECT_LT(Ease::backIn(0.3), 0.0);
}

TEST(Ease, ACurveOfQtCanCarryItsOwnOvershoot)
{
    QEasingCurve strong(QEasingCurve::OutBack);
    strong.setOvershoot(4);
    const auto ease = Ease::fromCurve(strong);
    EXPECT_GT(ease(0.6), Ease::backOut(0.6));
    EXPECT_EQ(ease(1), 1.0);
}
