#include "stage/render/FocusRing.h"

#include "stage/display/PainterStateGuard.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace stage {

void FocusRing::paint(QPainter& painter, const QRectF& around, double pixelsPerDp)
{
    PainterStateGuard guard(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const double width = WIDTH_DP * pixelsPerDp;
    const double outset = GAP_DP * pixelsPerDp + width / 2;
    const QRectF ring = around.adjusted(-outset, -outset, outset, outset);
    const double radius = 2 * width;
    painter.setPen(QPen(QColor::fromRgb(EDGE), width + 2 * pixelsPerDp));
    painter.drawRoundedRect(ring, radius, radius);
    painter.setPen(QPen(QColor::fromRgb(SKY), width));
    painter.drawRoundedRect(ring, radius, radius);
}

} // namespace stage
