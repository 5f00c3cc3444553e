/*
 * Makes paintable items from one styled path. The path is mapped into target space, its fill and
 * stroke paints become brushes, and the result is no item, one item with fill and pen, or a
 * separate filled outline for the stroke. Which of the last two applies depends on whether the
 * transform scales evenly. Paints that cannot be resolved count as absent, and a missing gradient
 * is noted in the report.
 */
#include "stage/assets/SvgDrawing.h"

#include "stage/assets/ArtReport.h"

#include <QPainterPathStroker>
#include <cmath>

namespace stage {

namespace {

// The uniform scale of a transform without shear or uneven scaling, or nullopt.
std::optional<double> similarityScale(const QTransform& t)
{
    // (a, b) and (c, d) are the images of the unit x and y vectors; they must be equally long and
    // perpendicular. A quarter turn with scale 2 gives 2, while scaling x alone by 2 gives lengths
    // 2 and 1 and so nullopt. Mirroring passes.
    const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    const double sx = std::hypot(a, b), sy = std::hypot(c, d);
    const double tolerance = 1e-6 * std::max(1.0, std::max(sx, sy));
    if (std::abs(sx - sy) > tolerance || std::abs(a * c + b * d) > tolerance * std::max(1.0, sx))
        return std::nullopt;
    return sx;
}

std::optional<QBrush> brushFor(const SvgPaint& paint, double paintOpacity, const QRectF& bounds,
    const QHash<QString, SvgGradient>& gradients, const QTransform& toTarget, ArtReport& report)
{
    switch (paint.kind) {
    case SvgPaint::Kind::None:
        return std::nullopt;
    case SvgPaint::Kind::Color: {
        QColor color = paint.color;
        color.setAlphaF(static_cast<float>(color.alphaF() * paintOpacity));
        return QBrush(color);
    }
    case SvgPaint::Kind::Gradient: {
        const auto found = gradients.constFind(paint.gradientId);
        if (found == gradients.cend()) {
            report.note(QStringLiteral("paint url(#%1) names no gradient").arg(paint.gradientId));
            return std::nullopt;
        }
        const QBrush brush = found->brush(bounds, toTarget, paintOpacity);
        if (brush.style() == Qt::NoBrush)
            return std::nullopt;
        return brush;
    }
    }
    return std::nullopt;
}

} // namespace

std::vector<Graphics::Item> SvgDrawing::items(const QPainterPath& path, const SvgStyle& style,
    const QHash<QString, SvgGradient>& gradients, const QTransform& toTarget, double opacity, ArtReport& report)
{
    // Bounds are taken before mapping, because a gradient in box units is laid out in the shape's
    // own space and carried through toTarget afterwards.
    const QRectF bounds = path.boundingRect();
    QPainterPath placed = toTarget.map(path);
    placed.setFillRule(style.fillRule);

    Graphics::Item item { placed, brushFor(style.fill, style.fillOpacity * opacity, bounds, gradients, toTarget, report), std::nullopt };
    std::optional<QBrush> strokeBrush;
    // The width must be positive here, since the dash lengths are divided by it below.
    if (style.strokeWidth > 0)
        strokeBrush = brushFor(style.stroke, style.strokeOpacity * opacity, bounds, gradients, toTarget, report);
    if (!strokeBrush)
        return item.fill ? std::vector { item } : std::vector<Graphics::Item> {};

    // The pen starts with the unscaled width, which is what the stroker below needs for the
    // unmapped path.
    QPen pen(*strokeBrush, style.strokeWidth, Qt::SolidLine, style.lineCap, style.lineJoin);
    pen.setMiterLimit(style.miterLimit);
    if (!style.dashes.isEmpty()) {
        // Qt measures dashes in line widths.
        QList<qreal> pattern;
        for (qreal d : style.dashes)
            pattern.append(d / style.strokeWidth);
        pen.setDashPattern(pattern);
        pen.setDashOffset(style.dashOffset / style.strokeWidth);
    }
    if (const auto scale = similarityScale(toTarget)) {
        // The dash pattern needs no change: a dash of 10 at width 4 is stored as 2.5, and at scale
        // 2 the width 8 makes it 20 long.
        pen.setWidthF(style.strokeWidth * *scale);
        item.stroke = pen;
        return { item };
    }
    // A line seen through uneven scaling or shear changes width along its way:
    // its outline, filled, draws it exactly.
    std::vector<Graphics::Item> result;
    if (item.fill)
        result.push_back(item);
    // The outline is built in the shape's space and mapped afterwards, so the transform distorts
    // the line width too.
    QPainterPathStroker stroker(pen);
    QPainterPath outline = toTarget.map(stroker.createStroke(path));
    // Stroke outlines can overlap themselves; an odd-even fill would leave holes there.
    outline.setFillRule(Qt::WindingFill);
    result.push_back(Graphics::Item { outline, strokeBrush, std::nullopt });
    return result;
}

} // namespace stage
