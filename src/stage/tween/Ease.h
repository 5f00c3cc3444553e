#pragma once

#include <QEasingCurve>
#include <functional>

namespace stage {

// Easing curves: each maps linear progress 0..1 to eased progress, exactly 0 at 0
// and exactly 1 at 1, so a tween always ends on its target value. The back curves
// overshoot by the usual 1.70158 (Qt's default). Progress outside 0..1 is clamped.
class Ease {
public:
    using Function = std::function<double(double)>;

    static double linear(double t);
    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubicIn(double t);
    static double cubicOut(double t);
    static double cubicInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);

    // Any curve Qt knows, for example a back ease with an overshoot of its own.
    static Function fromCurve(QEasingCurve curve);
};

} // namespace stage
