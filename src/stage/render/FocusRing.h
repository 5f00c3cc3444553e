#pragma once

#include <QRectF>

class QPainter;

namespace stage {

// The ring the keyboard's focus draws around the focused object: the palette's
// sky blue edged in white, so it shows on the sky and on white alike.
class FocusRing {
public:
    static constexpr unsigned SKY = 0x00a1e2;
    static constexpr unsigned EDGE = 0xffffff;
    // In density-independent pixels.
    static constexpr double WIDTH_DP = 3;
    // Close, so the ring keeps clear of a label just above the object.
    static constexpr double GAP_DP = 2;
    // The corners' radius, as a part of the ring's shorter side.
    static constexpr double ROUNDNESS = 0.3;

    static void paint(QPainter& painter, const QRectF& around, double pixelsPerDp);
};

} // namespace stage
