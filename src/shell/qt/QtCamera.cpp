/*
 * Drives one feed of the camera stack and turns its callbacks into the camera's frames and
 * failures. m_active is the state they share: start and stop change it before they touch the feed,
 * and the failed hook clears it.
 */
#include "shell/qt/QtCamera.h"

#include "stage/core/Log.h"

QtCamera::QtCamera(CameraStack& stack, CameraStack::Device device, stage::RunLoop& loop)
    : m_device(std::move(device))
{
    CameraStack::Feed::Hooks hooks {
        .now = [&loop] { return loop.now(); },
        .frame = [this](QImage frame) { publishFrame(std::move(frame)); },
        .failed =
            [this](const QString& reason) {
                m_active = false;
                reportFailure(reason);
            },
        .unreadable = [this](const QString& problem) { stage::Log::debug(stage::mediaLog(), QStringLiteral("Camera %1: %2").arg(name(), problem)); },
    };
    m_feed = stack.feed(m_device.id, QSize(DefaultWidth, DefaultHeight), DefaultFps, std::move(hooks));
}

stage::CameraPosition QtCamera::position() const
{
    switch (m_device.position) {
    case CameraStack::Position::Back:
        return stage::CameraPosition::Back;
    case CameraStack::Position::Front:
        return stage::CameraPosition::Front;
    case CameraStack::Position::Unknown:
        break;
    }
    return stage::CameraPosition::Unknown;
}

void QtCamera::setMode(int width, int height, double fps)
{
    m_feed->setMode(boundedSize(width, height), boundedFps(fps));
}

QSize QtCamera::frameSize() const
{
    // Once stop has cleared the latest frame, the size is the feed's again.
    return latestFrame().isNull() ? m_feed->frameSize() : latestFrame().size();
}

void QtCamera::start()
{
    if (m_active)
        return;
    clearFailure();
    // Set before open, which may fail at once: the failed hook then clears it, and setting it
    // afterwards would leave a failed camera active.
    m_active = true;
    m_feed->open();
}

void QtCamera::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_feed->close();
    clearLatestFrame();
}
