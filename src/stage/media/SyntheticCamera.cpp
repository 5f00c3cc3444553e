#include "stage/media/SyntheticCamera.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace stage {

namespace {

struct Palette {
    QColor top;
    QColor bottom;
    QColor circle;
    QColor ring;
    QColor text;
};

// The golden angle: turning by it again and again never comes back near where it started.
constexpr double GoldenTurn = 0.381966;

Palette paletteFor(CameraPosition position, int index)
{
    switch (position) {
    case CameraPosition::Back:
        return { QColor(0xB5, 0xEA, 0xF7), QColor(0xA5, 0xC5, 0x4C), Qt::white, QColor(0x00, 0xA1, 0xE2), QColor(0x00, 0x56, 0x91) };
    case CameraPosition::Front:
        return { QColor(0xFF, 0xF1, 0xE6), QColor(0xF4, 0xB1, 0x83), QColor(0x00, 0x56, 0x91), Qt::white, QColor(0x58, 0x59, 0x5B) };
    case CameraPosition::Unknown:
        break;
    }
    const int hue = static_cast<int>(std::fmod(index * GoldenTurn, 1.0) * 360);
    return { QColor::fromHsv(hue, 40, 245), QColor::fromHsv(hue, 150, 190), QColor::fromHsv(hue, 200, 110), Qt::white,
        QColor::fromHsv(hue, 220, 70) };
}

// The painter turn that maps the upright scene onto the landscape frame, the
// opposite of the turn the app gives the picture of a camera in this position.
void turnLikeSensor(QPainter& painter, CameraPosition position, QSize frame)
{
    if (position == CameraPosition::Front) {
        painter.translate(frame.width(), 0);
        painter.rotate(90);
    } else {
        painter.translate(0, frame.height());
        painter.rotate(-90);
    }
}

}

SyntheticCamera::SyntheticCamera(QString name, CameraPosition position, RunLoop& loop, int index)
    : m_name(std::move(name))
    , m_position(position)
    , m_index(index)
    , m_loop(loop)
{
}

SyntheticCamera::~SyntheticCamera()
{
    m_loop.cancel(m_nextFrame);
}

void SyntheticCamera::setMode(int width, int height, double fps)
{
    m_size = boundedSize(width, height);
    m_fps = boundedFps(fps);
    if (m_active)
        restartTiming();
}

void SyntheticCamera::start()
{
    if (m_active)
        return;
    m_active = true;
    restartTiming();
}

void SyntheticCamera::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_loop.cancel(m_nextFrame);
    m_nextFrame = 0;
    clearLatestFrame();
}

void SyntheticCamera::restartTiming()
{
    m_loop.cancel(m_nextFrame);
    m_timingStart = m_loop.now();
    m_framesScheduled = 0;
    scheduleNextFrame();
}

void SyntheticCamera::scheduleNextFrame()
{
    const double now = m_loop.now();
    const auto dueOf = [this](long long frame) { return m_timingStart + frame * 1000.0 / m_fps; };
    ++m_framesScheduled;
    // A loop that fell behind skips the frames it missed instead of catching up in a burst.
    if (dueOf(m_framesScheduled) < now)
        m_framesScheduled = static_cast<long long>(std::floor((now - m_timingStart) * m_fps / 1000.0)) + 1;
    const double due = dueOf(m_framesScheduled);
    m_nextFrame = m_loop.callLater(due - now, [this] { captureFrame(); });
}

void SyntheticCamera::captureFrame()
{
    // Scheduled first: a frame listener may stop or destroy the camera.
    scheduleNextFrame();
    publishFrame(pictureAt(m_loop.now()));
}

QImage SyntheticCamera::pictureAt(double ms) const
{
    QImage frame(m_size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    turnLikeSensor(painter, m_position, m_size);

    // The upright scene is portrait: the frame's height across, its width down.
    const double width = m_size.height();
    const double height = m_size.width();
    const Palette palette = paletteFor(m_position, m_index);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, palette.top);
    sky.setColorAt(1, palette.bottom);
    painter.fillRect(QRectF(0, 0, width, height), sky);

    // Two unrelated periods trace a loop that does not repeat for a long while;
    // each camera starts at its own point of it.
    const double start = 2 * M_PI * std::fmod(m_index * GoldenTurn, 1.0);
    const double phaseX = 2 * M_PI * ms / 4000.0 + start;
    const double phaseY = 2 * M_PI * ms / 2600.0 + 3 * start;
    const double radius = 0.12 * std::min(width, height);
    const QPointF centre(width * (0.5 + 0.3 * std::sin(phaseX)), height * (0.55 + 0.25 * std::sin(phaseY)));
    painter.setPen(QPen(palette.ring, std::max(1.0, radius * 0.15)));
    painter.setBrush(palette.circle);
    painter.drawEllipse(centre, radius, radius);

    QFont font;
    font.setPixelSize(std::max(6, static_cast<int>(height * 0.05)));
    painter.setFont(font);
    painter.setPen(palette.text);
    const QRectF label(0, height * 0.04, width, height * 0.16);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
        m_name + QLatin1Char('\n') + QString::number(ms / 1000.0, 'f', 1) + QStringLiteral(" s"));
    return frame;
}

} // namespace stage
