#pragma once

#include <QStringView>
#include <optional>

namespace stage {

// A length with an optional unit (px, pt, pc, mm, cm, in, em, %) in pixels.
// Percentages are of percentBase; em is of fontSize.
class SvgLength {
public:
    static std::optional<double> parse(QStringView text, double percentBase = 0, double fontSize = 16);
};

} // namespace stage
