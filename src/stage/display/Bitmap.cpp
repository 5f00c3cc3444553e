/*
 * Paints a shared BitmapData at the object's own origin and passes news of its changes on through
 * contentChanged(). Data that is missing or disposed gives empty bounds and paints nothing.
 */
#include "stage/display/Bitmap.h"

#include <QPainter>

namespace stage {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : m_smoothing(smoothing)
{
    setClassName(QStringLiteral("Bitmap"));
    setBitmapData(std::move(data));
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data)
{
    if (data == m_data && data)
        return;
    m_data = std::move(data);
    // Assigning the new subscription ends the one on the former data, so only the bitmap shown now
    // can report changes.
    m_dataChanges = m_data ? m_data->onChanged([this] { contentChanged(); }) : Subscription();
    contentChanged();
}

void Bitmap::setSmoothing(bool v)
{
    if (m_smoothing == v)
        return;
    m_smoothing = v;
    contentChanged();
}

QRectF Bitmap::contentBounds() const
{
    if (!m_data || m_data->disposed())
        return {};
    return QRectF(0, 0, m_data->width(), m_data->height());
}

void Bitmap::paintContent(QPainter& painter) const
{
    if (!m_data || m_data->disposed())
        return;
    if (m_smoothing)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(0, 0), m_data->image());
}

} // namespace stage
