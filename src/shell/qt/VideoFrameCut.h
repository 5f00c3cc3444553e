#pragma once

#include <QSize>
#include <QVideoFrame>

// Cuts the centred part of a frame in the frame's own pixel format, before Qt
// reads it: turning a webcam's wide picture into a portrait view keeps little
// more than a third of it, and reading (converting YUV to colour) is what
// costs. Knows the Qt image formats and the packed and planar YUV formats of
// cameras; JPEG and other formats are read whole.
class VideoFrameCut {
public:
    // The centred part of frame of about size (widened to whole pixel pairs
    // where the format shares colour between pixels), keeping the frame's
    // rotation and mirroring; an invalid frame when the format cannot be cut or
    // the frame cannot be read.
    static QVideoFrame centred(const QVideoFrame& frame, QSize size);
};
