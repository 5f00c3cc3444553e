#pragma once

#include "stage/media/Camera.h"

#include <QImage>
#include <QSize>
#include <QVideoFrame>

// The device shell hands the app a camera's picture the way a phone's sensor
// lies (see stage::Camera), whatever the device. Qt says how to stand a frame
// upright (its rotation and mirroring; a webcam's frame is upright as it comes).
// The upright picture is cut about its centre to the shape the app asked for
// (the upright shape of the asked frame), then turned back a quarter: clockwise
// for a front camera, anticlockwise otherwise, so that the app's own turn
// stands it upright again.
class SensorFrame {
public:
    // The app's frame from a frame Qt delivered, for a camera at position that
    // was asked for frames of asked size (landscape, as the app asks); a null
    // image when the frame cannot be read.
    static QImage fromVideoFrame(const QVideoFrame& frame, stage::CameraPosition position, QSize asked);
    // The same from a picture that already stands upright.
    static QImage fromUpright(const QImage& upright, stage::CameraPosition position, QSize asked);
    // The size fromUpright gives for an upright picture of uprightSize.
    static QSize sizeFor(QSize uprightSize, QSize asked);

private:
    // The centred part of an upright picture of uprightSize that has the asked shape.
    static QRect cut(QSize uprightSize, QSize asked);
};
