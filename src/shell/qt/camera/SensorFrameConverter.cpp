#include "shell/qt/camera/SensorFrameConverter.h"

#include <QTransform>
#include <cmath>

namespace {

// The quarter turn that lays an upright picture the way the camera's sensor would, in degrees clockwise.
int sensorTurn(CameraStack::Position position)
{
    return position == CameraStack::Position::Front ? 90 : -90;
}

bool sideways(const QVideoFrame& frame)
{
    return frame.rotationAngle() == QVideoFrame::Rotation90 || frame.rotationAngle() == QVideoFrame::Rotation270;
}

QRect centred(QSize size, QSize whole)
{
    return QRect(QPoint((whole.width() - size.width()) / 2, (whole.height() - size.height()) / 2), size);
}

}

QImage SensorFrameConverter::convert(const QVideoFrame& frame, CameraStack::Position position, QSize asked)
{
    const QSize raw = frame.size();
    const QSize kept = cut(sideways(frame) ? raw.transposed() : raw, asked).size();
    // Never larger than asked: a larger part is scaled down as it is read.
    const QSize shown = kept.boundedTo(asked.transposed());
    const QImage part = m_reader.read(frame, centred(sideways(frame) ? kept.transposed() : kept, raw),
        sideways(frame) ? shown.transposed() : shown);
    if (part.isNull()) {
        // Formats the reader does not know are read whole by Qt, which stands them upright.
        const QImage upright = frame.toImage();
        if (upright.isNull())
            return {};
        const QImage middle = upright.copy(cut(upright.size(), asked));
        return middle.scaled(middle.size().boundedTo(asked.transposed()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .transformed(QTransform().rotate(sensorTurn(position)));
    }
    // Upright is the frame's own turn, then its mirroring; laid like the sensor, a quarter back.
    // A mirror undoes the direction of a turn made before it, so the frame is
    // mirrored first and then turned once by the sum, which Qt does in one pass.
    const int back = sensorTurn(position);
    const int turn = frame.mirrored() ? back - frame.rotationAngle() : back + frame.rotationAngle();
    // 0, 90, 180 or 270: the quarter turns Qt makes exactly, and fast.
    const int angle = (turn % 360 + 360) % 360;
    const QImage laid = frame.mirrored() ? part.mirrored(true, false) : part;
    return angle == 0 ? laid : laid.transformed(QTransform().rotate(angle));
}

QSize SensorFrameConverter::sizeFor(QSize uprightSize, QSize asked)
{
    return cut(uprightSize, asked).size().transposed().boundedTo(asked);
}

QSize SensorFrameConverter::keptFor(QSize uprightSize, QSize asked)
{
    return cut(uprightSize, asked).size().transposed();
}

QRect SensorFrameConverter::cut(QSize uprightSize, QSize asked)
{
    if (uprightSize.isEmpty() || asked.isEmpty())
        return QRect(QPoint(0, 0), uprightSize);
    // The asked frame is the sensor's: its height runs across the upright picture.
    const double shape = double(asked.height()) / asked.width();
    QSize size = uprightSize;
    if (uprightSize.width() > uprightSize.height() * shape)
        size.setWidth(std::max(1, static_cast<int>(std::lround(uprightSize.height() * shape))));
    else
        size.setHeight(std::max(1, static_cast<int>(std::lround(uprightSize.width() / shape))));
    return centred(size, uprightSize);
}
