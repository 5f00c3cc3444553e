#pragma once

#include <QImage>
#include <QRect>
#include <QVideoFrame>

struct SwsContext;

// Reads part of a frame's pixels into an image on the CPU, in the frame's own
// orientation, with libswscale. Qt's own reading (QVideoFrame::toImage) reads
// the whole frame, and where the platform has OpenGL it does so on the GPU with
// a round trip for every frame: more than a live view may cost the app thread
// (2 to 16 ms for a 406 x 720 part under Xvfb). Reading only the part that is
// kept, in one pass, also lets the camera's buffer go at once.
//
// Knows the formats of cameras: packed and planar YUV, grey and the 32-bit
// RGB formats. Others (JPEG, for one) give a null image, for Qt to read.
class VideoFrameReader {
public:
    VideoFrameReader() = default;
    ~VideoFrameReader();
    VideoFrameReader(const VideoFrameReader&) = delete;
    VideoFrameReader& operator=(const VideoFrameReader&) = delete;

    // The pixels of part (in the frame's pixels, kept inside it; its corner
    // moves back to a whole colour sample where pixels share colour),
    // stretched to size in the same pass, opaque unless the format has alpha;
    // a null image when the format is not one it knows or the frame cannot be read.
    QImage read(const QVideoFrame& frame, const QRect& part, QSize size);

private:
    // An image of size and format to read into: one of the last two made, when
    // nobody else holds it any more (its memory is warm), else a new one.
    QImage& target(QSize size, QImage::Format format);

    // Kept from frame to frame while the size and format stay.
    SwsContext* m_context = nullptr;
    // Two, as the app holds on to the latest frame while the next is read.
    QImage m_targets[2];
    int m_nextTarget = 0;
};
