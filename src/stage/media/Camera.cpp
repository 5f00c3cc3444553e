#include "stage/media/Camera.h"

#include "stage/core/Log.h"

#include <algorithm>

namespace stage {

void Camera::setQuality(int bandwidth, int quality)
{
    m_bandwidth = std::max(0, bandwidth);
    m_quality = std::clamp(quality, 1, 100);
}

QSize Camera::boundedSize(int width, int height)
{
    return { std::clamp(width, 1, MaxSide), std::clamp(height, 1, MaxSide) };
}

double Camera::boundedFps(double fps)
{
    return std::clamp(fps, 1.0, MaxFps);
}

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
