#pragma once

#include <QTransform>

namespace stage {

// Where an object sits in its parent: what a display object's x, y, rotation
// and scale can say.
struct ArtPlacement {
    double x = 0;
    double y = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;

    // Splits an affine transform into a placement and the shear it cannot say:
    // transform = shear * placement, so the shear applies to coordinates first
    // and can be baked into what the placed object holds.
    static ArtPlacement split(const QTransform& transform, QTransform& shear);
    QTransform transform() const;
};

} // namespace stage
