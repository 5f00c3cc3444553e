#pragma once

#include "shell/qt/CameraStack.h"
#include "shell/qt/camera/VideoFrameReader.h"

#include <QImage>
#include <QSize>
#include <QVideoFrame>

// Hands the app a camera's picture the way a phone's sensor lies (see
// stage::Camera), whatever the device. Qt says how to stand a frame upright
// (its rotation, then its mirroring; a webcam's frame is upright as it comes).
// The upright picture is cut about its centre to the shape the app asked for
// (the upright shape of the asked frame), scaled down to the asked size when
// it is larger (never up: the view stretches it anyway), then turned back a quarter:
// clockwise for a front camera, anticlockwise otherwise, so that the app's
// own turn stands it upright again. A centred part is centred however the
// frame lies, so only that part is read (VideoFrameReader), and the turns
// are made in one go: none at all for a phone's sensor frame.
class SensorFrameConverter {
public:
    // The app's frame from a frame Qt delivered, for a camera at position that
    // was asked for frames of asked size (landscape, as the app asks); a null
    // image when the frame cannot be read.
    QImage convert(const QVideoFrame& frame, CameraStack::Position position, QSize asked);
    // The size convert gives for a frame whose upright picture is of uprightSize.
    static QSize sizeFor(QSize uprightSize, QSize asked);
    // The part of such a frame that is read, in the sensor's lie: how near a
    // camera format comes to the asked frame.
    static QSize keptFor(QSize uprightSize, QSize asked);

private:
    // The centred part of an upright picture of uprightSize that has the asked shape.
    static QRect cut(QSize uprightSize, QSize asked);

    VideoFrameReader m_reader;
};
