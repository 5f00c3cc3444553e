#include "stage/media/Camera.h"

#include "stage/core/Log.h"

namespace stage {

void Camera::publishFrame(QImage frame)
{
    m_latestFrame = std::move(frame);
    ++m_frameCount;
    // A copy: a listener may stop the camera, which drops the latest frame.
    const QImage delivered = m_latestFrame;
    m_frameListeners.notify(delivered);
}

void Camera::reportFailure(const QString& reason)
{
    clearLatestFrame();
    m_failure = reason.isEmpty() ? QStringLiteral("the camera stopped") : reason;
    Log::debug(mediaLog(), QStringLiteral("Camera %1: %2").arg(name(), m_failure));
    // A copy: a listener may start the camera again, which clears the reason.
    const QString told = m_failure;
    m_failureListeners.notify(told);
}

} // namespace stage
