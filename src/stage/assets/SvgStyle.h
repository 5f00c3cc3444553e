#pragma once

#include "stage/assets/Forward.h"

#include <QColor>
#include <QList>
#include <QString>
#include <pugixml.hpp>
#include <utility>
#include <vector>

namespace stage {

// A fill or stroke: nothing, a colour, or a gradient named by id.
struct SvgPaint {
    enum class Kind { None, Color, Gradient };
    Kind kind = Kind::None;
    QColor color;
    QString gradientId;
};

// The presentation properties of one element: those SVG inherits are taken
// from the parent, the others start afresh on every element.
struct SvgStyle {
    // Inherited.
    SvgPaint fill { SvgPaint::Kind::Color, QColor(Qt::black), {} };
    double fillOpacity = 1;
    Qt::FillRule fillRule = Qt::WindingFill;
    SvgPaint stroke;
    double strokeOpacity = 1;
    double strokeWidth = 1;
    Qt::PenCapStyle lineCap = Qt::FlatCap;
    Qt::PenJoinStyle lineJoin = Qt::SvgMiterJoin;
    double miterLimit = 4;
    QList<qreal> dashes;
    double dashOffset = 0;
    QColor color = Qt::black;
    QString fontFamily = QStringLiteral("_sans");
    double fontSize = 16;
    bool bold = false;
    bool italic = false;
    QString textAnchor = QStringLiteral("start");
    bool hidden = false;
    // Not inherited.
    double opacity = 1;
    bool displayNone = false;
    QColor stopColor = Qt::black;
    double stopOpacity = 1;

    // The style a child starts from.
    SvgStyle inherited() const;
    // Applies the element's presentation attributes, then its style attribute.
    void apply(const pugi::xml_node& element, ArtReport& report);
    void set(QStringView property, QStringView value, ArtReport& report);

    // The declarations of an element in the order they apply.
    static std::vector<std::pair<QString, QString>> declarations(const pugi::xml_node& element);
};

} // namespace stage
