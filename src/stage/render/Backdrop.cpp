/*
 * Fills the whole device with one colour, at most once per object, whatever state the painter is
 * in.
 */
#include "stage/render/Backdrop.h"

#include "stage/display/PainterStateGuard.h"

#include <QPaintDevice>

namespace stage {

Backdrop::Backdrop(QPainter& painter, QColor color)
    : m_painter(painter)
    , m_color(color)
{
}

void Backdrop::fill()
{
    if (!m_pending)
        return;
    m_pending = false;
    PainterStateGuard guard(m_painter);
    m_painter.resetTransform();
    m_painter.setClipping(false);
    m_painter.setOpacity(1);
    // Source replaces the pixels, so a translucent colour does not mix with what they held.
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter.fillRect(QRect(0, 0, m_painter.device()->width(), m_painter.device()->height()), m_color);
}

} // namespace stage
