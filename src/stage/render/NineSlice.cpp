/*
 * Maps an object's coordinates to device pixels piece by piece along each axis, and paints vector
 * items through that mapping. make() works out both axes and one linear transform for the middle;
 * paint() then moves the path points itself and gives the middle's transform to gradients and
 * patterns. As the points are already in device space, the painter's own transform is reset while
 * it draws.
 */
#include "stage/render/NineSlice.h"

#include "stage/display/Graphics.h"
#include "stage/display/PainterStateGuard.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace stage {

NineSlice::Axis NineSlice::axis(double start, double gridStart, double gridEnd, double end, double scale, double cornerScale, double offset)
{
    // The corner scale is at most this axis's scale, so the two corners always fit.
    gridStart = std::clamp(gridStart, start, end);
    // Clamping against the clamped start keeps the four values in order; a grid wholly outside the
    // bounds leaves a middle of zero length.
    gridEnd = std::clamp(gridEnd, gridStart, end);
    return Axis { start, gridStart, gridEnd, end, scale, cornerScale, offset + start * scale };
}

// With bounds 0 to 100, grid 20 to 80, scale 2, corner scale 1 and no offset, the device span is 0
// to 200: 20 lands on 20, 80 on 180 and 50 on 100.
double NineSlice::Axis::map(double v) const
{
    const double deviceEnd = deviceStart + (end - start) * scale;
    if (v <= gridStart)
        return deviceStart + (v - start) * cornerScale;
    if (v >= gridEnd)
        return deviceEnd - (end - v) * cornerScale;
    const double middleStart = deviceStart + (gridStart - start) * cornerScale;
    const double middleEnd = deviceEnd - (end - gridEnd) * cornerScale;
    // Only reached with v strictly between the grid lines, so the divisor is above zero.
    return middleStart + (v - gridStart) / (gridEnd - gridStart) * (middleEnd - middleStart);
}

std::optional<NineSlice> NineSlice::make(const QRectF& grid, const QRectF& bounds, const QTransform& toDevice)
{
    const bool straight = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0;
    if (!straight || bounds.isEmpty() || grid.isEmpty())
        return std::nullopt;
    const double cornerScale = std::min(toDevice.m11(), toDevice.m22());
    NineSlice slice;
    slice.m_x = axis(bounds.left(), grid.left(), grid.right(), bounds.right(), toDevice.m11(), cornerScale, toDevice.dx());
    slice.m_y = axis(bounds.top(), grid.top(), grid.bottom(), bounds.bottom(), toDevice.m22(), cornerScale, toDevice.dy());
    // The middle maps gridStart..gridEnd onto its device span, linearly.
    const auto middle = [](const Axis& a) {
        const double from = a.map(a.gridStart), to = a.map(a.gridEnd);
        const double length = a.gridEnd - a.gridStart;
        // A middle of zero length has no slope of its own, so the axis's plain scale stands in for
        // the division.
        const double scale = length > 0 ? (to - from) / length : a.scale;
        return std::pair { scale, from - a.gridStart * scale };
    };
    const auto [sx, dx] = middle(slice.m_x);
    const auto [sy, dy] = middle(slice.m_y);
    slice.m_middle = QTransform(sx, 0, 0, sy, dx, dy);
    return slice;
}

QPointF NineSlice::map(QPointF local) const
{
    return { m_x.map(local.x()), m_y.map(local.y()) };
}

QPainterPath NineSlice::map(const QPainterPath& local) const
{
    QPainterPath device = local;
    // Only end points and control points move: a straight line crossing a grid line stays straight
    // instead of bending there.
    for (int i = 0; i < device.elementCount(); ++i) {
        const QPointF p = map(QPointF(device.elementAt(i)));
        device.setElementPositionAt(i, p.x(), p.y());
    }
    return device;
}

void NineSlice::paint(const Graphics& graphics, QPainter& painter, const QTransform& placement) const
{
    PainterStateGuard guard(painter);
    painter.resetTransform();
    // Qt applies the left factor first: from the drawing to the sliced object, then to the device.
    const QTransform brushToDevice = placement * m_middle;
    for (const Graphics::Item& item : graphics.items()) {
        QBrush fill = item.fill ? *item.fill : QBrush(Qt::NoBrush);
        if (fill.style() != Qt::NoBrush && fill.style() != Qt::SolidPattern)
            fill.setTransform(fill.transform() * brushToDevice);
        QPen pen = item.stroke ? *item.stroke : QPen(Qt::NoPen);
        if (pen.style() != Qt::NoPen && !pen.isCosmetic()) {
            // The root of the determinant is the placement's mean scale. A width of 2 at corner
            // scale 1.5 under a placement that doubles both ways becomes 2 * 1.5 * 2 = 6. Cosmetic
            // pens have a fixed device width and are left alone.
            pen.setWidthF(pen.widthF() * std::min(m_x.cornerScale, m_y.cornerScale) * std::sqrt(std::abs(placement.determinant())));
            QBrush penBrush = pen.brush();
            if (penBrush.style() != Qt::SolidPattern) {
                penBrush.setTransform(penBrush.transform() * brushToDevice);
                pen.setBrush(penBrush);
            }
        }
        painter.setBrush(fill);
        painter.setPen(pen);
        painter.drawPath(map(placement.map(item.path)));
    }
}

} // namespace stage
