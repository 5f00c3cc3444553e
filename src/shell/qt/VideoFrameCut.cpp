#include "shell/qt/VideoFrameCut.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One plane of a pixel format: a sample covers 2^xShift by 2^yShift pixels and takes bytes bytes.
struct Plane {
    int xShift;
    int yShift;
    int bytes;
};

struct Layout {
    std::vector<Plane> planes;
    // A part's width and height are whole steps of 2^widthShift and 2^heightShift pixels.
    int widthShift = 0;
    int heightShift = 0;
};

Layout layoutOf(QVideoFrameFormat::PixelFormat format)
{
    using F = QVideoFrameFormat;
    switch (format) {
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:
    case F::Format_RGBA8888:
    case F::Format_RGBX8888:
    case F::Format_AYUV:
    case F::Format_AYUV_Premultiplied:
        return { { { 0, 0, 4 } } };
    case F::Format_YUYV:
    case F::Format_UYVY:
        return { { { 1, 0, 4 } }, 1, 0 };
    case F::Format_NV12:
    case F::Format_NV21:
        return { { { 0, 0, 1 }, { 1, 1, 2 } }, 1, 1 };
    case F::Format_P010:
    case F::Format_P016:
        return { { { 0, 0, 2 }, { 1, 1, 4 } }, 1, 1 };
    case F::Format_YUV420P:
    case F::Format_YV12:
        // Qt lays out a new frame's colour planes as its readers expect only
        // for an even number of colour rows.
        return { { { 0, 0, 1 }, { 1, 1, 1 }, { 1, 1, 1 } }, 1, 2 };
    case F::Format_Y8:
        return { { { 0, 0, 1 } } };
    case F::Format_Y16:
        return { { { 0, 0, 2 } } };
    default:
        return {};
    }
}

// A length of whole steps of 2^shift, at least one step and at most what fits in whole.
int aligned(int length, int shift, int whole)
{
    const int step = 1 << shift;
    return std::clamp((length + step - 1) / step * step, step, whole / step * step);
}

// Where a centred length starts, on a whole step of 2^shift.
int centredStart(int length, int shift, int whole)
{
    return ((whole - length) / 2) >> shift << shift;
}

}

QVideoFrame VideoFrameCut::centred(const QVideoFrame& frame, QSize size)
{
    const Layout layout = layoutOf(frame.pixelFormat());
    const std::vector<Plane>& planes = layout.planes;
    const QSize whole = frame.size();
    if (planes.empty() || whole.width() < 1 << layout.widthShift || whole.height() < 1 << layout.heightShift)
        return {};
    const QSize cut(aligned(size.width(), layout.widthShift, whole.width()), aligned(size.height(), layout.heightShift, whole.height()));
    // Starts on whole samples of every plane.
    const int left = centredStart(cut.width(), layout.widthShift, whole.width());
    const int top = centredStart(cut.height(), layout.heightShift, whole.height());

    QVideoFrame source = frame;
    if (!source.map(QVideoFrame::ReadOnly))
        return {};
    QVideoFrameFormat format = frame.surfaceFormat();
    format.setFrameSize(cut);
    format.setViewport(QRect(QPoint(0, 0), cut));
    QVideoFrame part(format);
    bool copied = source.planeCount() == static_cast<int>(planes.size()) && part.map(QVideoFrame::WriteOnly)
        && part.planeCount() == source.planeCount();
    for (int p = 0; copied && p < part.planeCount(); ++p) {
        const Plane& plane = planes[static_cast<size_t>(p)];
        const int rows = cut.height() >> plane.yShift;
        const int rowBytes = (cut.width() >> plane.xShift) * plane.bytes;
        const qsizetype first = qsizetype(top >> plane.yShift) * source.bytesPerLine(p) + (left >> plane.xShift) * plane.bytes;
        // A backend's buffer shorter than its format says is read whole, by Qt, or not at all.
        copied = first + qsizetype(rows - 1) * source.bytesPerLine(p) + rowBytes <= source.mappedBytes(p)
            && rowBytes <= part.bytesPerLine(p);
        for (int row = 0; copied && row < rows; ++row)
            std::memcpy(part.bits(p) + row * part.bytesPerLine(p), source.bits(p) + first + row * source.bytesPerLine(p), rowBytes);
    }
    if (part.isMapped())
        part.unmap();
    source.unmap();
    if (!copied)
        return {};
    part.setRotationAngle(frame.rotationAngle());
    part.setMirrored(frame.mirrored());
    return part;
}
