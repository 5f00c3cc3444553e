#include "stage/assets/ArtPlacement.h"

#include <cmath>

namespace stage {

ArtPlacement ArtPlacement::split(const QTransform& t, QTransform& shear)
{
    // The linear part is rotation * scale * shear (on column vectors): the first
    // column gives the rotation and the x scale, the rest gives the y scale and the shear.
    ArtPlacement p;
    p.x = t.dx();
    p.y = t.dy();
    shear = QTransform();
    const double scaleX = std::hypot(t.m11(), t.m12());
    if (scaleX == 0) {
        p.scaleX = 0;
        p.scaleY = t.m22();
        return p;
    }
    const double angle = std::atan2(t.m12(), t.m11());
    const double c = std::cos(angle), s = std::sin(angle);
    p.rotation = angle * 180 / M_PI;
    p.scaleX = scaleX;
    p.scaleY = -s * t.m21() + c * t.m22();
    const double k = (c * t.m21() + s * t.m22()) / scaleX;
    if (std::abs(k) > 1e-9)
        shear = QTransform(1, 0, k, 1, 0, 0);
    return p;
}

QTransform ArtPlacement::transform() const
{
    QTransform t;
    t.translate(x, y);
    t.rotate(rotation);
    t.scale(scaleX, scaleY);
    return t;
}

} // namespace stage
