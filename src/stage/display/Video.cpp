/*
 * Draws the newest frame of a camera stretched over a fixed rectangle. A frame enters through the
 * subscription made in attachCamera, is stored by showFrame, which marks the content changed, and
 * is read again when paintContent runs.
 */
#include "stage/display/Video.h"

#include <QPainter>

namespace stage {

namespace {
// Sets one render hint for the lifetime of the scope and puts the old value back after.
class RenderHintScope {
public:
    RenderHintScope(QPainter& painter, QPainter::RenderHint hint, bool on)
        : m_painter(painter)
        , m_hint(hint)
        , m_previous(painter.testRenderHint(hint))
    {
        m_painter.setRenderHint(m_hint, on);
    }
    ~RenderHintScope() { m_painter.setRenderHint(m_hint, m_previous); }
    RenderHintScope(const RenderHintScope&) = delete;
    RenderHintScope& operator=(const RenderHintScope&) = delete;

private:
    QPainter& m_painter;
    QPainter::RenderHint m_hint;
    bool m_previous;
};
}

Video::Video(double width, double height)
    : m_rect(0, 0, width, height)
{
    setClassName(QStringLiteral("Video"));
}

void Video::attachCamera(std::shared_ptr<Camera> camera)
{
    // Attaching the same camera again keeps the running subscription and the picture.
    if (camera == m_camera)
        return;
    // The old subscription ends first, so the former camera can't overwrite the new one's picture.
    m_frames.reset();
    m_camera = std::move(camera);
    if (m_camera)
        m_frames = m_camera->onFrame([this](const QImage& frame) { showFrame(frame); });
    showFrame(m_camera ? m_camera->latestFrame() : QImage());
}

void Video::setSmoothing(bool v)
{
    if (m_smoothing == v)
        return;
    m_smoothing = v;
    contentChanged();
}

void Video::showFrame(const QImage& frame)
{
    // Null after null changes nothing, so no redraw is asked for; null after a picture goes
    // through and clears it.
    if (frame.isNull() && m_frame.isNull())
        return;
    m_frame = frame;
    contentChanged();
}

void Video::paintContent(QPainter& painter) const
{
    if (m_frame.isNull() || m_rect.isEmpty())
        return;
    RenderHintScope smooth(painter, QPainter::SmoothPixmapTransform, m_smoothing);
    painter.drawImage(m_rect, m_frame);
}

} // namespace stage
