#pragma once

#include <QPainterPath>
#include <QStringView>

namespace stage {

// SVG path data (M L H V C S Q T A Z, absolute and relative) as a painter path.
// Arcs become cubic curves. Like a browser, a path with an error is drawn up
// to the last good command; errorOffset tells where the error starts (-1 when none).
class SvgPathData {
public:
    static QPainterPath parse(QStringView data, qsizetype* errorOffset = nullptr);

    // Appends an elliptical arc from the path's current point to end.
    static void arcTo(QPainterPath& path, double rx, double ry, double xAxisRotationDegrees, bool largeArc, bool sweep, QPointF end);
};

} // namespace stage
