#include "shell/qt/VideoFrameCut.h"

#include <gtest/gtest.h>

namespace {

// A frame of format whose bytes run through every value, like a busy picture.
QVideoFrame busyFrame(QSize size, QVideoFrameFormat::PixelFormat format)
{
    QVideoFrame frame(QVideoFrameFormat(size, format));
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int p = 0; p < frame.planeCount(); ++p)
        for (int i = 0; i < frame.mappedBytes(p); ++i)
            frame.bits(p)[i] = static_cast<uchar>(i * 7 + i / 613 + p * 50);
    frame.unmap();
    return frame;
}

QImage withoutRim(const QImage& picture)
{
    return picture.copy(picture.rect().adjusted(1, 1, -1, -1));
}

}

TEST(VideoFrameCut, ThePartReadsAsTheSamePixelsAsTheWholeFrameCut)
{
    const struct {
        QVideoFrameFormat::PixelFormat format;
        QSize asked;
        QRect expected;
    } cases[] = {
        { QVideoFrameFormat::Format_BGRX8888, { 287, 480 }, { 176, 0, 287, 480 } },
        // Colour shared by pixel pairs: the part is widened to whole pairs and starts on one.
        { QVideoFrameFormat::Format_YUYV, { 287, 480 }, { 176, 0, 288, 480 } },
        { QVideoFrameFormat::Format_NV12, { 288, 361 }, { 176, 58, 288, 362 } },
        // Colour rows shared by pixel rows, in planes of their own: whole pairs of them.
        { QVideoFrameFormat::Format_YUV420P, { 640, 270 }, { 0, 104, 640, 272 } },
    };
    for (const auto& c : cases) {
        const QVideoFrame frame = busyFrame({ 640, 480 }, c.format);
        const QVideoFrame part = VideoFrameCut::centred(frame, c.asked);
        ASSERT_TRUE(part.isValid()) << c.format;
        EXPECT_EQ(part.size(), c.expected.size()) << c.format;
        EXPECT_EQ(part.pixelFormat(), c.format);
        // Qt blends the colour of neighbouring pixel pairs, so only the part's rim may differ.
        EXPECT_EQ(withoutRim(part.toImage()), withoutRim(frame.toImage().copy(c.expected))) << c.format;
    }
}

TEST(VideoFrameCut, ThePartKeepsTheFramesTurnAndMirroring)
{
    QVideoFrame frame = busyFrame({ 640, 480 }, QVideoFrameFormat::Format_NV12);
    frame.setRotationAngle(QVideoFrame::Rotation270);
    frame.setMirrored(true);
    const QVideoFrame part = VideoFrameCut::centred(frame, { 640, 360 });
    EXPECT_EQ(part.rotationAngle(), QVideoFrame::Rotation270);
    EXPECT_TRUE(part.mirrored());
    EXPECT_EQ(part.toImage().size(), QSize(360, 640));
}

TEST(VideoFrameCut, FramesItCannotCutAreLeftToBeReadWhole)
{
    EXPECT_FALSE(VideoFrameCut::centred(QVideoFrame(), { 10, 10 }).isValid());
    EXPECT_FALSE(VideoFrameCut::centred(busyFrame({ 64, 48 }, QVideoFrameFormat::Format_Jpeg), { 10, 10 }).isValid());
    // Too narrow to hold one pixel pair.
    EXPECT_FALSE(VideoFrameCut::centred(busyFrame({ 1, 48 }, QVideoFrameFormat::Format_YUYV), { 1, 10 }).isValid());
}
