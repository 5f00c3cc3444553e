#pragma once

#include "stage/display/Forward.h"

#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <optional>

class QPainter;

namespace stage {

// Stretching by a nine-slice grid: an object's drawing is cut by the grid's
// four lines into corners, edges and middle. Stretched, the corners keep their
// shape (scaled by the smaller of the object's two device scales, so they always
// fit), the edges stretch along their length and the middle both ways. Lines
// keep their width at the corners' scale; gradients stretch with the middle.
class NineSlice {
public:
    // Only for a stretch without turn or mirror (a diagonal toDevice with positive
    // scales); otherwise none, and the object is drawn as it is.
    static std::optional<NineSlice> make(const QRectF& grid, const QRectF& bounds, const QTransform& toDevice);

    QPointF map(QPointF local) const;
    QPainterPath map(const QPainterPath& local) const;
    // Paints the drawing's items in device space; `placement` takes the drawing's
    // own coordinates into the sliced object's (a child shape's transform).
    void paint(const Graphics& graphics, QPainter& painter, const QTransform& placement = {}) const;

private:
    // One axis: lengths in the object's coordinates, corner scale and the device ends.
    struct Axis {
        double start, gridStart, gridEnd, end;
        double scale;       // of the middle
        double cornerScale;
        double deviceStart; // where start lands on the device
        double map(double v) const;
    };
    static Axis axis(double start, double gridStart, double gridEnd, double end, double scale, double cornerScale, double offset);

    Axis m_x {}, m_y {};
    // The middle's own transform to the device: gradients and patterns go through it.
    QTransform m_middle;
};

} // namespace stage
