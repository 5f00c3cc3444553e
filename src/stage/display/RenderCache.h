#pragma once

#include "stage/display/DisplayObject.h"

#include <QImage>
#include <QRectF>
#include <optional>

namespace stage {

// The renderer's picture of a subtree drawn once (cacheAsBitmap, filters, masks).
struct DisplayObject::RenderCache {
    QImage image;
    // Where the image's top-left sits, in the object's own coordinates, and how
    // many image pixels one unit of those coordinates takes.
    QPointF origin;
    double pixelScale = 1;
    // The scroll window a filtered picture was clipped to (filters work on what it shows).
    std::optional<QRectF> window;
};

} // namespace stage
