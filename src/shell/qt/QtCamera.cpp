#include "shell/qt/QtCamera.h"

#include "shell/qt/CameraFormatChoice.h"
#include "shell/qt/LatestVideoFrame.h"
#include "shell/qt/SensorFrameConverter.h"
#include "stage/core/Log.h"

#include <algorithm>

QtCamera::QtCamera(QCameraDevice device, stage::RunLoop& loop)
    : m_device(std::move(device))
    , m_loop(loop)
    , m_latest(std::make_shared<LatestVideoFrame>())
{
    m_session.setVideoSink(&m_sink);
    // Direct: only the thread-safe hand-over runs on the sink's thread.
    connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink,
        [latest = m_latest](const QVideoFrame& frame) { latest->put(frame); }, Qt::DirectConnection);
    m_latest->setWake([this] { QMetaObject::invokeMethod(this, [this] { showLatestFrame(); }, Qt::QueuedConnection); });
    chooseFormat();
}

QtCamera::~QtCamera()
{
    // No wake may reach this camera once it starts going.
    m_latest->setWake({});
    closeDevice();
}

stage::CameraPosition QtCamera::position() const
{
    switch (m_device.position()) {
    case QCameraDevice::BackFace:
        return stage::CameraPosition::Back;
    case QCameraDevice::FrontFace:
        return stage::CameraPosition::Front;
    case QCameraDevice::UnspecifiedPosition:
        break;
    }
    return stage::CameraPosition::Unknown;
}

void QtCamera::setMode(int width, int height, double fps)
{
    m_asked = boundedSize(width, height);
    m_askedFps = boundedFps(fps);
    m_pacer.setRate(m_askedFps);
    chooseFormat();
    if (m_camera && m_format)
        m_camera->setCameraFormat(*m_format);
}

QSize QtCamera::frameSize() const
{
    return latestFrame().isNull() ? m_formatFrameSize : latestFrame().size();
}

void QtCamera::chooseFormat()
{
    const QList<QCameraFormat> formats = m_device.videoFormats();
    std::vector<CameraFormatChoice::Option> options;
    options.reserve(formats.size());
    for (const QCameraFormat& format : formats)
        options.push_back({ SensorFrameConverter::keptFor(format.resolution(), m_asked), format.minFrameRate(), format.maxFrameRate(), format.pixelFormat() });
    const int chosen = CameraFormatChoice::nearest(options, m_asked, m_askedFps);
    if (chosen < 0) {
        // The device keeps its own format; what it is shows with the first frame.
        m_format.reset();
        m_formatFrameSize = m_asked;
        m_fps = m_askedFps;
        return;
    }
    m_format = formats.at(chosen);
    m_formatFrameSize = SensorFrameConverter::sizeFor(m_format->resolution(), m_asked);
    m_fps = std::min(m_askedFps, options[static_cast<size_t>(chosen)].maxFps);
}

void QtCamera::start()
{
    if (m_active)
        return;
    clearFailure();
    m_unreadableReported = false;
    openDevice();
    m_active = true;
    m_pacer.restart();
    m_camera->start();
    if (m_camera->error() != QCamera::NoError)
        fail(m_camera->errorString());
}

void QtCamera::stop()
{
    if (!m_active)
        return;
    m_active = false;
    closeDevice();
    clearLatestFrame();
}

void QtCamera::openDevice()
{
    const int opening = ++m_opening;
    m_camera = std::make_unique<QCamera>(m_device);
    if (m_format)
        m_camera->setCameraFormat(*m_format);
    // Queued: the camera may be closed, and so destroyed, from the failure's listeners.
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this, opening](QCamera::Error, const QString& reason) {
        if (opening == m_opening)
            fail(reason);
    }, Qt::QueuedConnection);
    m_session.setCamera(m_camera.get());
}

void QtCamera::closeDevice()
{
    if (!m_camera)
        return;
    m_session.setCamera(nullptr);
    m_camera.reset();
    // A frame of the closed device may still wait.
    m_latest->take();
}

void QtCamera::fail(const QString& reason)
{
    if (!m_active)
        return;
    m_active = false;
    closeDevice();
    reportFailure(reason);
}

void QtCamera::showLatestFrame()
{
    const QVideoFrame frame = m_latest->take();
    if (!m_active || !frame.isValid() || !m_pacer.admit(m_loop.now()))
        return;
    QImage picture = m_converter.convert(frame, position(), m_asked);
    if (picture.isNull()) {
        if (!std::exchange(m_unreadableReported, true))
            stage::Log::debug(stage::mediaLog(), QStringLiteral("Camera %1: frames in pixel format %2 cannot be read").arg(name()).arg(frame.pixelFormat()));
        return;
    }
    publishFrame(std::move(picture));
}
