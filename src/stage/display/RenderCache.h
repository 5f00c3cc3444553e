#pragma once

#include "stage/display/DisplayObject.h"
#include "stage/render/PictureCoverage.h"

#include <QImage>
#include <QRectF>
#include <QTransform>
#include <optional>

namespace stage {

// The renderer's picture of a subtree drawn once (cacheAsBitmap, filters).
struct DisplayObject::RenderCache {
    QImage image;
    // Which parts of the image are empty and which are opaque.
    PictureCoverage coverage;
    // Where the image's top-left sits, in the object's own coordinates, and how
    // many image pixels one unit of those coordinates takes. A filtered picture
    // is drawn in device space instead: origin is then in device pixels and
    // pixelScale is the scale of the filters' distances.
    QPointF origin;
    double pixelScale = 1;
    // Unfiltered pictures: the part of the content they hold, in the object's own coordinates.
    QRectF held;
    // Filtered pictures: the transform to the device they were drawn through
    // and the scroll window they were clipped to (filters work on what it shows).
    std::optional<QTransform> deviceTransform;
    std::optional<QRectF> window;
};

} // namespace stage
