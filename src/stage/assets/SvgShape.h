#pragma once

#include "stage/assets/Forward.h"

#include <QPainterPath>
#include <QSizeF>
#include <optional>
#include <pugixml.hpp>

namespace stage {

// The geometry of the basic shapes (rect, circle, ellipse, line, polyline,
// polygon) and of path, in the element's own coordinates.
class SvgShape {
public:
    static bool isShape(const char* elementName);
    // nullopt when the element draws nothing (a zero radius, an empty path).
    static std::optional<QPainterPath> geometry(const pugi::xml_node& element, QSizeF viewport, ArtReport& report);
};

} // namespace stage
