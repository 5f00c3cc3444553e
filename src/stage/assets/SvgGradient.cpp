/*
 * Collects the gradients of a document in two passes and later makes brushes from them. collect()
 * first indexes the gradient elements by id, so that a reference may point forwards, then resolves
 * each one through its href chain into a self-contained SvgGradient. brush() adds what differs per
 * shape: the opacity, the bounds and the transform to target space. Coordinates therefore stay in
 * gradient space until brush() puts the whole mapping on the QBrush.
 */
#include "stage/assets/SvgGradient.h"

#include "stage/assets/ArtReport.h"
#include "stage/assets/SvgLength.h"
#include "stage/assets/SvgStyle.h"
#include "stage/assets/SvgTransformList.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace stage {

namespace {

// Counts the gradient itself, so at most 15 others can contribute to it.
constexpr int kMaxHrefChain = 16;

QString hrefOf(const pugi::xml_node& node)
{
    // A plain href goes before xlink:href, which is used when the first is missing or empty.
    const char* value = node.attribute("href").value();
    if (!*value)
        value = node.attribute("xlink:href").value();
    return QString::fromUtf8(value);
}

bool isGradient(const pugi::xml_node& node)
{
    return std::strcmp(node.name(), "linearGradient") == 0 || std::strcmp(node.name(), "radialGradient") == 0;
}

QGradientStops readStops(const pugi::xml_node& gradient, ArtReport& report)
{
    QGradientStops stops;
    double lastOffset = 0;
    for (const pugi::xml_node& stop : gradient.children("stop")) {
        SvgStyle style;
        style.apply(stop, report);
        // "50%" and "0.5" both give 0.5; a missing or unreadable offset counts as 0 and is then
        // raised to the offset before it.
        const QString offsetString = QString::fromUtf8(stop.attribute("offset").value()).trimmed();
        double offset = 0;
        if (offsetString.endsWith(u'%'))
            offset = offsetString.chopped(1).toDouble() / 100;
        else
            offset = offsetString.toDouble();
        // Offsets never go back, as the format asks.
        offset = std::max(lastOffset, std::clamp(offset, 0.0, 1.0));
        // With offsets 0.5 and then 0.2, the second stop also lands on 0.5.
        lastOffset = offset;
        QColor color = style.stopColor;
        color.setAlphaF(static_cast<float>(color.alphaF() * style.stopOpacity));
        stops.append({ offset, color });
    }
    return stops;
}

} // namespace

QHash<QString, SvgGradient> SvgGradient::collect(const pugi::xml_node& root, QSizeF viewport, ArtReport& report)
{
    // Children come off the stack last first and insert() overwrites, so of two sibling gradients
    // with the same id the earlier one is kept.
    QHash<QString, pugi::xml_node> elements;
    // An explicit stack: the document may nest deeper than a call stack allows.
    std::vector<pugi::xml_node> pending { root };
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        if (isGradient(node)) {
            if (const char* id = node.attribute("id").value(); *id)
                elements.insert(QString::fromUtf8(id), node);
        }
        for (const pugi::xml_node& child : node.children())
            if (child.type() == pugi::node_element)
                pending.push_back(child);
    }

    QHash<QString, SvgGradient> gradients;
    for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
        // The chain from this gradient through the ones it names; the first that says a thing wins.
        std::vector<pugi::xml_node> chain { it.value() };
        while (static_cast<int>(chain.size()) < kMaxHrefChain) {
            const QString href = hrefOf(chain.back());
            if (!href.startsWith(u'#'))
                break;
            const auto target = elements.constFind(href.mid(1));
            // A node already in the chain ends it: a naming b and b naming a gives the chain a, b
            // for a.
            if (target == elements.cend() || std::find(chain.begin(), chain.end(), target.value()) != chain.end())
                break;
            chain.push_back(target.value());
        }
        auto attribute = [&](const char* name) -> std::optional<QString> {
            // An attribute that is present but empty still counts as said and hides the ones
            // further along the chain.
            for (const pugi::xml_node& node : chain)
                if (const pugi::xml_attribute a = node.attribute(name))
                    return QString::fromUtf8(a.value());
            return std::nullopt;
        };

        SvgGradient g;
        // The kind comes from the element itself and is not inherited, so a radial gradient can
        // borrow the stops of a linear one.
        g.m_type = std::strcmp(it.value().name(), "radialGradient") == 0 ? Type::Radial : Type::Linear;
        // A missing or unknown value leaves the gradient in box units.
        g.m_boundingBoxUnits = attribute("gradientUnits").value_or(QString()) != u"userSpaceOnUse";
        if (const auto t = attribute("gradientTransform"))
            g.m_transform = SvgTransformList::parse(*t).value_or(QTransform());
        const QString spread = attribute("spreadMethod").value_or(QString());
        g.m_spread = spread == u"reflect" ? QGradient::ReflectSpread : spread == u"repeat" ? QGradient::RepeatSpread : QGradient::PadSpread;
        // Stops are taken as a whole from the first gradient that has some; lists from several
        // gradients are not merged.
        for (const pugi::xml_node& node : chain) {
            if (node.child("stop")) {
                g.m_stops = readStops(node, report);
                break;
            }
        }
        // Percentages are of the box in box units and of the viewport otherwise.
        const double w = g.m_boundingBoxUnits ? 1 : viewport.width();
        const double h = g.m_boundingBoxUnits ? 1 : viewport.height();
        // A radius in percent refers to the viewport's diagonal divided by the square root of 2:
        // for 300 by 400 that is 500 / 1.414 = about 353.6.
        const double diagonal = g.m_boundingBoxUnits ? 1 : std::hypot(w, h) / std::sqrt(2.0);
        auto coordinate = [&](const char* name, double base, double fallback) {
            const auto text = attribute(name);
            // A length that does not parse is treated like a missing one.
            return text ? SvgLength::parse(*text, base).value_or(fallback) : fallback;
        };
        if (g.m_type == Type::Linear) {
            g.m_start = { coordinate("x1", w, 0), coordinate("y1", h, 0) };
            // The default end is the full width: 1 in box units, 300 for a viewport 300 wide.
            g.m_end = { coordinate("x2", w, w), coordinate("y2", h, 0) };
        } else {
            g.m_center = { coordinate("cx", w, w / 2), coordinate("cy", h, h / 2) };
            g.m_radius = coordinate("r", diagonal, diagonal / 2);
            // The focal point falls back to the centre just worked out, so the centre must be set
            // first.
            g.m_focal = { coordinate("fx", w, g.m_center.x()), coordinate("fy", h, g.m_center.y()) };
        }
        gradients.insert(it.key(), g);
    }
    return gradients;
}

QBrush SvgGradient::brush(const QRectF& bounds, const QTransform& toTarget, double opacity) const
{
    QGradientStops stops = m_stops;
    // Works on a copy of the stops, so one gradient can serve shapes of different opacity.
    for (auto& stop : stops)
        stop.second.setAlphaF(static_cast<float>(stop.second.alphaF() * opacity));
    if (stops.isEmpty())
        return QBrush(Qt::NoBrush);
    // A single stop has nothing to blend with and becomes a plain colour.
    if (stops.size() == 1)
        return QBrush(stops.front().second);
    // A gradient over a box without area draws nothing, as in a browser.
    if (m_boundingBoxUnits && (bounds.width() <= 0 || bounds.height() <= 0))
        return QBrush(Qt::NoBrush);

    QGradient gradient;
    if (m_type == Type::Linear)
        gradient = QLinearGradient(m_start, m_end);
    else
        gradient = QRadialGradient(m_center, m_radius, m_focal);
    gradient.setStops(stops);
    gradient.setSpread(m_spread);
    QBrush result(gradient);
    // Qt applies the left factor first: the gradient's own transform, then the unit square onto
    // the bounds, then toTarget. With bounds at x 10 and width 20, the gradient x 0.5 becomes 0.5
    // * 20 + 10 = 20 before toTarget.
    QTransform toUser = m_transform;
    if (m_boundingBoxUnits)
        toUser *= QTransform(bounds.width(), 0, 0, bounds.height(), bounds.x(), bounds.y());
    result.setTransform(toUser * toTarget);
    return result;
}

} // namespace stage
