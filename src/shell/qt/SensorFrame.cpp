#include "shell/qt/SensorFrame.h"

#include "shell/qt/VideoFrameCut.h"

#include <QTransform>
#include <cmath>

namespace {

// The part of image inside rect, sharing its pixels; valid while image lives.
QImage region(const QImage& image, const QRect& rect)
{
    if (rect == image.rect())
        return image;
    if (image.depth() % 8 != 0)
        return image.copy(rect);
    const uchar* first = image.constScanLine(rect.y()) + rect.x() * (image.depth() / 8);
    return QImage(first, rect.width(), rect.height(), image.bytesPerLine(), image.format());
}

}

QImage SensorFrame::fromVideoFrame(const QVideoFrame& frame, stage::CameraPosition position, QSize asked)
{
    const bool sideways = frame.rotationAngle() == QVideoFrame::Rotation90 || frame.rotationAngle() == QVideoFrame::Rotation270;
    const QSize uprightSize = sideways ? frame.size().transposed() : frame.size();
    const QSize kept = cut(uprightSize, asked).size();
    // A centred part is centred however the frame is turned or mirrored, so it can be cut before reading.
    if (kept != uprightSize) {
        const QVideoFrame part = VideoFrameCut::centred(frame, sideways ? kept.transposed() : kept);
        if (part.isValid())
            return fromUpright(part.toImage(), position, asked);
    }
    // Qt converts the pixels and applies the frame's own turn and mirroring.
    return fromUpright(frame.toImage(), position, asked);
}

QImage SensorFrame::fromUpright(const QImage& upright, stage::CameraPosition position, QSize asked)
{
    if (upright.isNull())
        return {};
    const QImage part = region(upright, cut(upright.size(), asked));
    // A quarter turn makes a new picture, so the shared part never outlives upright.
    return part.transformed(QTransform().rotate(position == stage::CameraPosition::Front ? 90 : -90));
}

QSize SensorFrame::sizeFor(QSize uprightSize, QSize asked)
{
    return cut(uprightSize, asked).size().transposed();
}

QRect SensorFrame::cut(QSize uprightSize, QSize asked)
{
    const QRect whole(QPoint(0, 0), uprightSize);
    if (uprightSize.isEmpty() || asked.isEmpty())
        return whole;
    // The asked frame is the sensor's: its height runs across the upright picture.
    const double shape = double(asked.height()) / asked.width();
    QSize size = uprightSize;
    if (uprightSize.width() > uprightSize.height() * shape)
        size.setWidth(std::max(1, static_cast<int>(std::lround(uprightSize.height() * shape))));
    else
        size.setHeight(std::max(1, static_cast<int>(std::lround(uprightSize.width() / shape))));
    return QRect(QPoint((uprightSize.width() - size.width()) / 2, (uprightSize.height() - size.height()) / 2), size);
}
