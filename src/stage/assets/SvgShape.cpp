/*
 * Turns a basic shape or path element into a painter path, or into nullopt when there is nothing
 * to draw. geometry picks a helper by element name, and the helpers read lengths against the
 * viewport's width, height or, for a circle's radius, its diagonal. Nothing is kept between calls;
 * the one side effect is a note in the report when path data has an error. A shape added to
 * geometry also belongs in the list of isShape.
 */
#include "stage/assets/SvgShape.h"

#include "stage/assets/ArtReport.h"
#include "stage/assets/SvgLength.h"
#include "stage/assets/SvgNumberReader.h"
#include "stage/assets/SvgPathData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace stage {

namespace {

double length(const pugi::xml_node& element, const char* name, double percentBase, double fallback = 0)
{
    // A missing attribute and an unreadable one both give the fallback.
    const pugi::xml_attribute a = element.attribute(name);
    if (!a)
        return fallback;
    return SvgLength::parse(QString::fromUtf8(a.value()), percentBase).value_or(fallback);
}

std::optional<QPainterPath> rect(const pugi::xml_node& e, QSizeF viewport)
{
    const double x = length(e, "x", viewport.width()), y = length(e, "y", viewport.height());
    const double w = length(e, "width", viewport.width()), h = length(e, "height", viewport.height());
    // Written as a negated test so that a NaN size is refused along with zero and negative ones.
    if (!(w > 0 && h > 0))
        return std::nullopt;
    // A missing corner radius takes the other one; both stop at half the side.
    double rx = length(e, "rx", viewport.width(), -1), ry = length(e, "ry", viewport.height(), -1);
    // The fallback of -1 marks a missing radius, and a negative one in the element counts as
    // missing too. With width 100, height 40 and only rx=30, ry becomes 30 and is then cut to 20;
    // with neither given both end at 0, a plain rectangle.
    if (rx < 0)
        rx = ry;
    if (ry < 0)
        ry = rx;
    rx = std::clamp(rx, 0.0, w / 2);
    ry = std::clamp(ry, 0.0, h / 2);
    QPainterPath path;
    if (rx > 0 && ry > 0)
        path.addRoundedRect(QRectF(x, y, w, h), rx, ry);
    else
        path.addRect(QRectF(x, y, w, h));
    return path;
}

std::optional<QPainterPath> ellipse(const pugi::xml_node& e, QSizeF viewport, bool circle)
{
    const QPointF center(length(e, "cx", viewport.width()), length(e, "cy", viewport.height()));
    // A viewport of 300 by 400 has a hypotenuse of 500, giving a percentage base of about 353.6.
    const double diagonal = std::hypot(viewport.width(), viewport.height()) / std::sqrt(2.0);
    const double rx = circle ? length(e, "r", diagonal) : length(e, "rx", viewport.width());
    const double ry = circle ? rx : length(e, "ry", viewport.height());
    if (!(rx > 0 && ry > 0))
        return std::nullopt;
    QPainterPath path;
    path.addEllipse(center, rx, ry);
    return path;
}

std::optional<QPainterPath> points(const pugi::xml_node& e, bool closed)
{
    const QString text = QString::fromUtf8(e.attribute("points").value());
    SvgNumberReader reader(text);
    QPainterPath path;
    double x = 0, y = 0;
    // Only whole pairs become points: "10,10 20,20 30" gives two, and the 30 is dropped.
    while (reader.readNumber(x) && reader.readNumber(y)) {
        if (path.elementCount() == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    if (path.elementCount() < 2)
        return std::nullopt;
    if (closed)
        path.closeSubpath();
    return path;
}

} // namespace

bool SvgShape::isShape(const char* name)
{
    for (const char* shape : { "rect", "circle", "ellipse", "line", "polyline", "polygon", "path" })
        if (std::strcmp(name, shape) == 0)
            return true;
    return false;
}

std::optional<QPainterPath> SvgShape::geometry(const pugi::xml_node& e, QSizeF viewport, ArtReport& report)
{
    const char* name = e.name();
    std::optional<QPainterPath> path;
    if (std::strcmp(name, "rect") == 0) {
        path = rect(e, viewport);
    } else if (std::strcmp(name, "circle") == 0) {
        path = ellipse(e, viewport, true);
    } else if (std::strcmp(name, "ellipse") == 0) {
        path = ellipse(e, viewport, false);
    } else if (std::strcmp(name, "line") == 0) {
        QPainterPath line;
        line.moveTo(length(e, "x1", viewport.width()), length(e, "y1", viewport.height()));
        line.lineTo(length(e, "x2", viewport.width()), length(e, "y2", viewport.height()));
        path = line;
    } else if (std::strcmp(name, "polyline") == 0) {
        path = points(e, false);
    } else if (std::strcmp(name, "polygon") == 0) {
        path = points(e, true);
    } else if (std::strcmp(name, "path") == 0) {
        qsizetype errorAt = -1;
        const QString data = QString::fromUtf8(e.attribute("d").value());
        QPainterPath parsed = SvgPathData::parse(data, &errorAt);
        if (errorAt >= 0)
            report.note(QStringLiteral("path data error at character %1 of <path%2>")
                            .arg(errorAt)
                            .arg(e.attribute("id") ? QStringLiteral(" id=\"%1\"").arg(QString::fromUtf8(e.attribute("id").value())) : QString()));
        // A lone move-to is one element and draws nothing, so the result stays nullopt.
        if (parsed.elementCount() > 1)
            path = parsed;
    }
    // A new QPainterPath fills odd-even, whereas SVG starts from nonzero; the element's own
    // fill-rule is not read here.
    if (path)
        path->setFillRule(Qt::WindingFill);
    return path;
}

} // namespace stage
