#include "stage/render/FocusRing.h"

#include "stage/display/PainterStateGuard.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace stage {

void FocusRing::paint(QPainter& painter, const QRectF& around, double pixelsPerDp)
{
    PainterStateGuard guard(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const double width = WIDTH_DP * pixelsPerDp;
    const double outset = GAP_DP * pixelsPerDp + width / 2;
    const QRectF ring = around.adjusted(-outset, -outset, outset, outset);
    // Soft corners that grow with the object, as the app's rounded art does: a
    // rounded square about the home bubble, nearly a pill about a button.
    const double radius = std::max(2 * width, ROUNDNESS * std::min(ring.width(), ring.height()));
    painter.setPen(QPen(QColor::fromRgb(EDGE), width + 2 * pixelsPerDp));
    painter.drawRoundedRect(ring, radius, radius);
    painter.setPen(QPen(QColor::fromRgb(SKY), width));
    painter.drawRoundedRect(ring, radius, radius);
}

} // namespace stage
