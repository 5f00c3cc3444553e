/*
 * Evaluates easing curves through Qt's QEasingCurve. The named functions share one template that
 * keeps a curve object per curve type, while a curve supplied by the caller is wrapped in a
 * closure. Both ways end in the same helper, which asks Qt only for progress between 0 and 1.
 */
#include "stage/tween/Ease.h"

namespace stage {

namespace {

// Pins both ends: some curves land a rounding error away from 0 or 1.
double eased(const QEasingCurve& curve, double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return curve.valueForProgress(t);
}

template<QEasingCurve::Type type>
double standard(double t)
{
    // Built at the first call for this type and then reused, so a running tween does not construct
    // a curve at each step.
    static const QEasingCurve curve(type);
    return eased(curve, t);
}

} // namespace

double Ease::linear(double t) { return standard<QEasingCurve::Linear>(t); }
double Ease::quadIn(double t) { return standard<QEasingCurve::InQuad>(t); }
double Ease::quadOut(double t) { return standard<QEasingCurve::OutQuad>(t); }
double Ease::quadInOut(double t) { return standard<QEasingCurve::InOutQuad>(t); }
double Ease::cubicIn(double t) { return standard<QEasingCurve::InCubic>(t); }
double Ease::cubicOut(double t) { return standard<QEasingCurve::OutCubic>(t); }
double Ease::cubicInOut(double t) { return standard<QEasingCurve::InOutCubic>(t); }
double Ease::quartIn(double t) { return standard<QEasingCurve::InQuart>(t); }
double Ease::quartOut(double t) { return standard<QEasingCurve::OutQuart>(t); }
double Ease::quartInOut(double t) { return standard<QEasingCurve::InOutQuart>(t); }
double Ease::backIn(double t) { return standard<QEasingCurve::InBack>(t); }
double Ease::backOut(double t) { return standard<QEasingCurve::OutBack>(t); }
double Ease::backInOut(double t) { return standard<QEasingCurve::InOutBack>(t); }

Ease::Function Ease::fromCurve(QEasingCurve curve)
{
    // The closure owns the curve, so the function stays usable after the caller's own curve object
    // is gone.
    return [curve = std::move(curve)](double t) { return eased(curve, t); };
}

} // namespace stage
