#pragma once

namespace stage {

// One laid-out line of a text field.
struct LineMetrics {
    double x = 0;       // left of the line's text, field coordinates (gutter included)
    double width = 0;
    double height = 0;  // ascent + descent + leading
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

} // namespace stage
