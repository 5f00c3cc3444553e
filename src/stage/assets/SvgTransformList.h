#pragma once

#include <QStringView>
#include <QTransform>
#include <optional>

namespace stage {

// The transform attribute: matrix, translate, scale, rotate (with an optional
// centre), skewX and skewY, applied as SVG lists them. nullopt for a bad list.
class SvgTransformList {
public:
    static std::optional<QTransform> parse(QStringView text);
};

} // namespace stage
