/*
 * Crops, scales and converts a mapped video frame to a 32-bit image in one libswscale pass. read()
 * maps Qt's pixel format to libav's, fits the part to the frame and the colour sampling, prepares
 * the scaler, then works out where the part starts in each plane and scales from there into an
 * image from target(). The scaler context and the two target images live on between calls, so one
 * reader must not be used by two threads at once. Each failure on the way gives a null image.
 */
#include "shell/qt/camera/VideoFrameReader.h"

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <utility>

namespace {

struct Source {
    AVPixelFormat format = AV_PIX_FMT_NONE;
    // YV12 is YUV 4:2:0 with its colour planes the other way round.
    bool swapColourPlanes = false;
};

Source sourceOf(QVideoFrameFormat::PixelFormat format)
{
    using F = QVideoFrameFormat;
    switch (format) {
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
        return { AV_PIX_FMT_ARGB };
    case F::Format_XRGB8888:
        return { AV_PIX_FMT_0RGB };
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
        return { AV_PIX_FMT_BGRA };
    case F::Format_BGRX8888:
        return { AV_PIX_FMT_BGR0 };
    case F::Format_ABGR8888:
        return { AV_PIX_FMT_ABGR };
    case F::Format_XBGR8888:
        return { AV_PIX_FMT_0BGR };
    case F::Format_RGBA8888:
        return { AV_PIX_FMT_RGBA };
    case F::Format_RGBX8888:
        return { AV_PIX_FMT_RGB0 };
    case F::Format_YUV420P:
        return { AV_PIX_FMT_YUV420P };
    case F::Format_YV12:
        return { AV_PIX_FMT_YUV420P, true };
    case F::Format_YUV422P:
        return { AV_PIX_FMT_YUV422P };
    case F::Format_UYVY:
        return { AV_PIX_FMT_UYVY422 };
    case F::Format_YUYV:
        return { AV_PIX_FMT_YUYV422 };
    case F::Format_NV12:
        return { AV_PIX_FMT_NV12 };
    case F::Format_NV21:
        return { AV_PIX_FMT_NV21 };
    case F::Format_P010:
        return { AV_PIX_FMT_P010LE };
    case F::Format_P016:
        return { AV_PIX_FMT_P016LE };
    case F::Format_Y8:
        return { AV_PIX_FMT_GRAY8 };
    case F::Format_Y16:
        return { AV_PIX_FMT_GRAY16LE };
    default:
        return {};
    }
}

int coefficientsOf(QVideoFrameFormat::ColorSpace space)
{
    switch (space) {
    case QVideoFrameFormat::ColorSpace_BT709:
        return SWS_CS_ITU709;
    case QVideoFrameFormat::ColorSpace_BT2020:
        return SWS_CS_BT2020;
    // Other spaces, an undefined one included, are read as BT.601.
    default:
        return SWS_CS_ITU601;
    }
}

}

VideoFrameReader::~VideoFrameReader()
{
    sws_freeContext(m_context);
}

QImage VideoFrameReader::read(const QVideoFrame& frame, const QRect& part, QSize size)
{
    const Source source = sourceOf(frame.pixelFormat());
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(source.format);
    // Formats that sourceOf() does not know arrive as AV_PIX_FMT_NONE, which has no descriptor,
    // and leave here.
    if (!layout)
        return {};
    // A corner on a whole colour sample, the part inside the frame.
    const int across = 1 << layout->log2_chroma_w;
    const int down = 1 << layout->log2_chroma_h;
    const QRect inside = part & QRect(QPoint(0, 0), frame.size());
    if (inside.isEmpty() || size.isEmpty())
        return {};
    // With colour shared by 2 pixels across, a left edge of 101 becomes 100 and the width stays,
    // so the part moves instead of growing. The edges only move towards 0, so the part cannot
    // leave the frame.
    const QRect kept(inside.left() / across * across, inside.top() / down * down, inside.width(), inside.height());

    // Returns the same context while the sizes and formats match, else frees it and makes another,
    // so the result must replace m_context even when it is null.
    m_context = sws_getCachedContext(m_context, kept.width(), kept.height(), source.format, size.width(), size.height(),
        AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_context)
        return {};
    // Full-range colour out, from the frame's own colour space and range.
    const QVideoFrameFormat format = frame.surfaceFormat();
    // Set for every frame, since a reused context would keep the colours of the frame before. The
    // last three values are neutral brightness, contrast and saturation, the latter two in 16.16
    // fixed point.
    sws_setColorspaceDetails(m_context, sws_getCoefficients(coefficientsOf(format.colorSpace())),
        format.colorRange() == QVideoFrameFormat::ColorRange_Full ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);

    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return {};
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    // A plane count other than the layout expects skips the loop and the scaling, but still
    // reaches unmap().
    bool whole = mapped.planeCount() == av_pix_fmt_count_planes(source.format);
    for (int p = 0; whole && p < mapped.planeCount(); ++p) {
        // The plane's first component says how it is laid out: colour planes are subsampled.
        int component = 0;
        while (component < layout->nb_components - 1 && layout->comp[component].plane != p)
            ++component;
        // In NV12 the second plane's first component is 1, so a corner at 100, 40 starts at sample
        // 50 of row 20; with a step of 2 bytes that is 100 bytes in. A height of 31 rounds up to
        // 16 colour rows.
        const bool colour = (layout->flags & AV_PIX_FMT_FLAG_RGB) == 0 && (component == 1 || component == 2);
        const int x = colour ? kept.left() >> layout->log2_chroma_w : kept.left();
        const int y = colour ? kept.top() >> layout->log2_chroma_h : kept.top();
        const int rows = colour ? (kept.height() + down - 1) >> layout->log2_chroma_h : kept.height();
        // A buffer shorter than its format says is not read past its end.
        whole = qsizetype(y + rows) * mapped.bytesPerLine(p) <= mapped.mappedBytes(p);
        planes[p] = mapped.bits(p) + qsizetype(y) * mapped.bytesPerLine(p) + qsizetype(x) * layout->comp[component].step;
        strides[p] = mapped.bytesPerLine(p);
    }
    // Swapped only after the loop, so that each plane has been checked against its own stride and
    // mapped size.
    if (source.swapColourPlanes) {
        std::swap(planes[1], planes[2]);
        std::swap(strides[1], strides[2]);
    }
    QImage image;
    if (whole) {
        // libswscale's BGRA byte order is how both these QImage formats lie in memory on a
        // little-endian machine.
        QImage& into = target(size, (layout->flags & AV_PIX_FMT_FLAG_ALPHA) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        uint8_t* pixels[4] = { into.bits() };
        const int pixelStrides[4] = { static_cast<int>(into.bytesPerLine()) };
        sws_scale(m_context, planes, strides, 0, kept.height(), pixels, pixelStrides);
        // Shares the pixels with the slot, which therefore stops being detached until the caller
        // lets go of the image; that is how target() knows it is in use.
        image = into;
    }
    mapped.unmap();
    return image;
}

QImage& VideoFrameReader::target(QSize size, QImage::Format format)
{
    for (QImage& made : m_targets)
        if (made.size() == size && made.format() == format && made.isDetached())
            return made;
    // The slots are replaced in turn. If the old image is still held elsewhere, its pixels stay
    // alive with that holder, and only the slot's reference is dropped.
    QImage& slot = m_targets[m_nextTarget];
    m_nextTarget = (m_nextTarget + 1) % 2;
    slot = QImage(size, format);
    return slot;
}
