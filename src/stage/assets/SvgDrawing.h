#pragma once

#include "stage/assets/Forward.h"
#include "stage/assets/SvgGradient.h"
#include "stage/assets/SvgStyle.h"
#include "stage/display/Graphics.h"

#include <vector>

namespace stage {

// Turns a shape's geometry and style into ready Graphics items, with the
// geometry, gradients and line widths carried through toTarget.
class SvgDrawing {
public:
    static std::vector<Graphics::Item> items(const QPainterPath& path, const SvgStyle& style,
        const QHash<QString, SvgGradient>& gradients, const QTransform& toTarget, double opacity, ArtReport& report);
};

} // namespace stage
