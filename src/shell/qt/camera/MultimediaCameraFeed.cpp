/*
 * Runs one camera from opening to delivered pictures. The constructor and setMode() pick a format
 * through chooseFormat(), open() starts a camera with it, and frames then go from the sink through
 * m_latest to showLatestFrame(), which paces, converts and passes them on. Only the hand-over to
 * m_latest runs on the sink's thread; taking and converting are queued to the feed's own thread. A
 * set m_camera is what marks the feed as open, and a closed feed delivers no frames and reports no
 * failure.
 */
#include "shell/qt/camera/MultimediaCameraFeed.h"

#include "shell/qt/camera/CameraFormatChoice.h"
#include "shell/qt/camera/LatestVideoFrame.h"

#include <algorithm>
#include <utility>

CameraStack::Position MultimediaCameraFeed::positionOf(const QCameraDevice& device)
{
    switch (device.position()) {
    case QCameraDevice::BackFace:
        return CameraStack::Position::Back;
    case QCameraDevice::FrontFace:
        return CameraStack::Position::Front;
    case QCameraDevice::UnspecifiedPosition:
        break;
    }
    return CameraStack::Position::Unknown;
}

MultimediaCameraFeed::MultimediaCameraFeed(QCameraDevice device, QSize asked, double fps, Hooks hooks)
    : m_device(std::move(device))
    , m_hooks(std::move(hooks))
    , m_position(positionOf(m_device))
    , m_asked(asked)
    , m_askedFps(fps)
    , m_pacer(fps)
    , m_latest(std::make_shared<LatestVideoFrame>())
{
    m_session.setVideoSink(&m_sink);
    // Direct: only the thread-safe hand-over runs on the sink's thread.
    connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink,
        [latest = m_latest](const QVideoFrame& frame) { latest->put(frame); }, Qt::DirectConnection);
    // put() calls the wake while it holds the mutex, so taking the frame right here would lock it
    // twice; the queued call leaves that to the feed's thread.
    m_latest->setWake([this] { QMetaObject::invokeMethod(this, [this] { showLatestFrame(); }, Qt::QueuedConnection); });
    chooseFormat();
}

MultimediaCameraFeed::~MultimediaCameraFeed()
{
    // No wake may reach this feed once it starts going.
    m_latest->setWake({});
    close();
}

void MultimediaCameraFeed::setMode(QSize asked, double fps)
{
    m_asked = asked;
    m_askedFps = fps;
    m_pacer.setRate(fps);
    chooseFormat();
    if (m_camera && m_format)
        m_camera->setCameraFormat(*m_format);
}

void MultimediaCameraFeed::chooseFormat()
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
    // A format that tops out at 15 where 30 is asked reports 15; one that reaches 60 reports 30,
    // as the pacer drops the surplus.
    m_fps = std::min(m_askedFps, options[static_cast<size_t>(chosen)].maxFps);
}

void MultimediaCameraFeed::open()
{
    if (m_camera)
        return;
    const int opening = ++m_opening;
    m_unreadableReported = false;
    m_pacer.restart();
    m_camera = std::make_unique<QCamera>(m_device);
    if (m_format)
        m_camera->setCameraFormat(*m_format);
    // Queued: the feed may be closed, and so its camera destroyed, from the failure's hook.
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this, opening](QCamera::Error, const QString& reason) {
        if (opening == m_opening)
            fail(reason);
    }, Qt::QueuedConnection);
    m_session.setCamera(m_camera.get());
    m_camera->start();
    // An error already set by start() is handled here. Its queued signal then finds no camera in
    // fail(), or a newer opening number, so the failure is reported once.
    if (m_camera->error() != QCamera::NoError)
        fail(m_camera->errorString());
}

void MultimediaCameraFeed::close()
{
    if (!m_camera)
        return;
    m_session.setCamera(nullptr);
    m_camera.reset();
    // A frame of the closed device may still wait.
    m_latest->take();
}

void MultimediaCameraFeed::fail(const QString& reason)
{
    if (!m_camera)
        return;
    // Closed before the hook runs, so that a hook calling open() gets a new camera instead of
    // returning early on the failed one.
    close();
    m_hooks.failed(reason);
}

void MultimediaCameraFeed::showLatestFrame()
{
    // Taken even if the frame is then dropped: take() is what clears the waiting flag, and while
    // that stays set put() wakes nobody.
    const QVideoFrame frame = m_latest->take();
    if (!m_camera || !frame.isValid() || !m_pacer.admit(m_hooks.now()))
        return;
    QImage picture = m_converter.convert(frame, m_position, m_asked);
    if (picture.isNull()) {
        // One report per opening: further unreadable frames are dropped silently until open()
        // clears the flag.
        if (!std::exchange(m_unreadableReported, true))
            m_hooks.unreadable(QStringLiteral("frames in pixel format %1 cannot be read").arg(frame.pixelFormat()));
        return;
    }
    m_hooks.frame(std::move(picture));
}
