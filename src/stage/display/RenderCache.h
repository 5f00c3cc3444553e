#pragma once

#include "stage/display/DisplayObject.h"

#include <QImage>

namespace stage {

// The renderer's picture of a subtree drawn once (cacheAsBitmap, filters, masks).
struct DisplayObject::RenderCache {
    QImage image;
    // Where the image's top-left sits, in the object's own coordinates, and how
    // many image pixels one unit of those coordinates takes.
    QPointF origin;
    double pixelScale = 1;
};

} // namespace stage
