#pragma once

#include "stage/display/DropShadowFilter.h"

#include <QImage>

namespace stage {

// The raster work of a drop shadow on a picture of an object.
class DropShadow {
public:
    // How far the shadow reaches beyond the object, in the object's own units.
    static double extent(const DropShadowFilter& filter);
    // Puts the shadow of picture's alpha under it; pixelScale is how many image
    // pixels one unit of the filter's distances takes. The picture must have
    // room for the shadow (extent) around its drawing.
    static void apply(QImage& picture, const DropShadowFilter& filter, double pixelScale);
};

} // namespace stage
