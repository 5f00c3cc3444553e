#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

namespace stage {

// Draws a picture through a turn about the vertical axis. Under such a
// perspective (no rotation or shear before or after it) every column of the
// picture stays one column on the device, only stretched along it. So the
// picture is resampled in two one-dimensional passes from a per-column table:
// across to the device columns (the same for every row), then down each device
// column with a step of its own, where a general projective image fill divides
// at every pixel and costs more than painting the picture's vectors again.
class TurnedPicture {
public:
    // Whether the transform is such a turn (the device column and the depth
    // depend on the picture's column alone).
    static bool fits(const QTransform& transform);
    // The device area of the picture as the transform shows it, smoothed as
    // QPainter's SmoothPixmapTransform smooths it, transparent where the picture
    // does not reach. fromImage maps the picture's pixels to the device and fits.
    static QImage paint(const QImage& picture, const QTransform& fromImage, const QRect& area);
};

} // namespace stage
