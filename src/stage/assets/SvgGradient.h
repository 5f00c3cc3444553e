#pragma once

#include "stage/assets/Forward.h"

#include <QBrush>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <optional>
#include <pugixml.hpp>

namespace stage {

// A linear or radial gradient of an art file, with what it takes from the
// gradients it names by href already filled in.
class SvgGradient {
public:
    enum class Type { Linear, Radial };

    // Every gradient of the document by id.
    static QHash<QString, SvgGradient> collect(const pugi::xml_node& root, QSizeF viewport, ArtReport& report);

    // The brush for a shape whose geometry has the given bounds, drawn through
    // toTarget (the transform the geometry is stored through); opacity scales every stop.
    QBrush brush(const QRectF& bounds, const QTransform& toTarget, double opacity) const;

    Type type() const { return m_type; }
    const QGradientStops& stops() const { return m_stops; }

private:
    Type m_type = Type::Linear;
    bool m_boundingBoxUnits = true;
    QTransform m_transform;
    QGradient::Spread m_spread = QGradient::PadSpread;
    QGradientStops m_stops;
    // x1 y1 x2 y2 for a linear gradient, cx cy r fx fy for a radial one.
    QPointF m_start { 0, 0 }, m_end { 1, 0 };
    QPointF m_center { 0.5, 0.5 }, m_focal { 0.5, 0.5 };
    double m_radius = 0.5;
};

} // namespace stage
