/*
 * Checks that VideoFrameReader::read gives the same picture of a part of a video frame as Qt does.
 * Each test has rampFrame paint smooth ramps byte by byte in one pixel format, reads a part with
 * our reader, and lets agree compare it pixel by pixel with qtReading, which converts the whole
 * frame and then cuts it. Besides plain reads, the tests cover parts that stick out of the frame,
 * parts scaled while they are read, and frames for which a null image is the right answer.
 */
#include "shell/qt/camera/VideoFrameReader.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using F = QVideoFrameFormat;

// Smooth ramps of luma and colour, so that Qt's reading (which blends the
// colour of neighbouring pixels) and ours differ only by rounding.
uchar luma(int x, int y) { return static_cast<uchar>(40 + x * 150 / 640 + y * 40 / 480); }
// Over a 640 by 480 frame the ramps stay well inside a byte: luma runs from 40 to 228, this one
// from 71 to 169 and redDifference from 111 to 199.
uchar blueDifference(int x, int y) { return static_cast<uchar>(90 + x * 80 / 640 - y * 20 / 480); }
uchar redDifference(int x, int y) { return static_cast<uchar>(170 - x * 60 / 640 + y * 30 / 480); }

// A frame of format with those ramps, written the way the format lays out its bytes.
QVideoFrame rampFrame(F::PixelFormat format, QSize size = { 640, 480 })
{
    QVideoFrame frame(QVideoFrameFormat(size, format));
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    // Rows are stepped by bytesPerLine and not by width times sample size, because a plane may pad
    // its rows.
    const auto at = [&](int plane, int x, int y, int bytesPerSample) { return frame.bits(plane) + y * frame.bytesPerLine(plane) + x * bytesPerSample; };
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const uchar Y = luma(x, y), U = blueDifference(x, y), V = redDifference(x, y);
            switch (format) {
            // The two RGB layouts take the same three ramps directly as blue, green and red, so no
            // colour conversion is involved.
            case F::Format_BGRX8888:
                at(0, x, y, 4)[0] = U, at(0, x, y, 4)[1] = Y, at(0, x, y, 4)[2] = V, at(0, x, y, 4)[3] = 255;
                break;
            case F::Format_RGBA8888:
                at(0, x, y, 4)[0] = V, at(0, x, y, 4)[1] = Y, at(0, x, y, 4)[2] = U, at(0, x, y, 4)[3] = 255;
                break;
            case F::Format_Y8:
                *at(0, x, y, 1) = Y;
                break;
            case F::Format_YUYV:
                *at(0, x, y, 2) = Y;
                // Two neighbouring pixels share one U and one V: the even pixel writes U at byte 1
                // of the four, the odd one writes V at byte 3.
                at(0, x, y, 2)[1] = x % 2 ? V : U;
                break;
            case F::Format_UYVY:
                at(0, x, y, 2)[1] = Y;
                *at(0, x, y, 2) = x % 2 ? V : U;
                break;
            case F::Format_NV12:
            case F::Format_NV21:
                *at(0, x, y, 1) = Y;
                // Each 2 by 2 block has one colour sample, taken from its upper left pixel: pixel
                // (176, 58) fills bytes 176 and 177 of row 29 in plane 1.
                if (x % 2 == 0 && y % 2 == 0) {
                    const bool uFirst = format == F::Format_NV12;
                    at(1, x / 2, y / 2, 2)[0] = uFirst ? U : V;
                    at(1, x / 2, y / 2, 2)[1] = uFirst ? V : U;
                }
                break;
            case F::Format_YUV420P:
            case F::Format_YV12:
                *at(0, x, y, 1) = Y;
                if (x % 2 == 0 && y % 2 == 0) {
                    // The two formats differ only in which of the colour planes comes first: YV12
                    // has V in plane 1 and U in plane 2.
                    const bool uFirst = format == F::Format_YUV420P;
                    *at(1, x / 2, y / 2, 1) = uFirst ? U : V;
                    *at(2, x / 2, y / 2, 1) = uFirst ? V : U;
                }
                break;
            default:
                ADD_FAILURE() << "no ramp for format " << format;
            }
        }
    }
    // The write mapping has to end before the frame can be mapped again for reading.
    frame.unmap();
    return frame;
}

// Whether the two pictures agree everywhere but at their rim (where Qt blends
// in colour from outside the part), to within rounding.
bool agree(const QImage& ours, const QImage& qts)
{
    if (ours.size() != qts.size())
        return false;
    for (int y = 1; y < ours.height() - 1; ++y)
        for (int x = 1; x < ours.width() - 1; ++x) {
            const QRgb p = ours.pixel(x, y);
            const QRgb q = qts.pixel(x, y);
            // Up to 6 steps of difference are allowed in each colour channel. Alpha is checked on
            // our picture alone, which must be fully opaque.
            if (std::abs(qRed(p) - qRed(q)) > 6 || std::abs(qGreen(p) - qGreen(q)) > 6 || std::abs(qBlue(p) - qBlue(q)) > 6 || qAlpha(p) != 255)
                return false;
        }
    return true;
}

// Qt's own reading of the whole frame, cut: what ours must look like.
QImage qtReading(const QVideoFrame& frame, const QRect& part)
{
    LogCapture cpuConversion; // Qt says once that it reads on the CPU here.
    return frame.toImage().copy(part);
}

}

TEST(VideoFrameReader, ReadsThePartAsQtReadsTheWholeFrame)
{
    // Where pixels share colour, an odd start is rounded down to the start of its group while the
    // size stays. NV12 rounds both ways, (177, 59) to (176, 58); YUYV shares only along the row,
    // so (177, 3) becomes (176, 3); RGB and Y8 start exactly where asked.
    const struct {
        F::PixelFormat format;
        QRect part;
        // Where the part starts when colour is shared between pixels.
        QPoint corner;
    } cases[] = {
        { F::Format_BGRX8888, { 177, 1, 287, 479 }, { 177, 1 } },
        { F::Format_RGBA8888, { 0, 0, 640, 480 }, { 0, 0 } },
        { F::Format_Y8, { 5, 7, 100, 50 }, { 5, 7 } },
        { F::Format_YUYV, { 177, 3, 287, 477 }, { 176, 3 } },
        { F::Format_UYVY, { 176, 0, 288, 480 }, { 176, 0 } },
        { F::Format_NV12, { 177, 59, 288, 361 }, { 176, 58 } },
        { F::Format_NV21, { 0, 105, 640, 270 }, { 0, 104 } },
        { F::Format_YUV420P, { 1, 1, 405, 271 }, { 0, 0 } },
        { F::Format_YV12, { 120, 60, 400, 300 }, { 120, 60 } },
    };
    VideoFrameReader reader;
    for (const auto& c : cases) {
        const QVideoFrame frame = rampFrame(c.format);
        const QImage ours = reader.read(frame, c.part, c.part.size());
        ASSERT_FALSE(ours.isNull()) << c.format;
        EXPECT_EQ(ours.size(), c.part.size()) << c.format;
        EXPECT_TRUE(agree(ours, qtReading(frame, QRect(c.corner, c.part.size())))) << c.format;
    }
}

TEST(VideoFrameReader, APartIsKeptInsideTheFrame)
{
    VideoFrameReader reader;
    const QVideoFrame frame = rampFrame(F::Format_NV12);
    // The part reaches past the right and lower edges, so 640 - 600 = 40 columns and 480 - 400 =
    // 80 rows remain, just the size asked for, and nothing is scaled.
    const QImage ours = reader.read(frame, { 600, 400, 100, 100 }, { 40, 80 });
    EXPECT_EQ(ours.size(), QSize(40, 80));
    EXPECT_TRUE(agree(ours, qtReading(frame, { 600, 400, 40, 80 })));
    // This part starts right of the last column, so nothing is left of it and the result is null.
    EXPECT_TRUE(reader.read(frame, { 700, 0, 10, 10 }, { 10, 10 }).isNull());
}

TEST(VideoFrameReader, ThePartIsScaledToTheSizeAsItIsRead)
{
    VideoFrameReader reader;
    for (F::PixelFormat format : { F::Format_YUYV, F::Format_NV12, F::Format_YUV420P }) {
        const QVideoFrame frame = rampFrame(format);
        const QImage ours = reader.read(frame, { 176, 0, 288, 480 }, { 240, 400 });
        ASSERT_EQ(ours.size(), QSize(240, 400)) << format;
        // Both sides shrink by the same 5/6, 288 to 240 and 480 to 400. On smooth ramps the two
        // ways of scaling may differ only within the tolerance of agree.
        EXPECT_TRUE(agree(ours, qtReading(frame, { 176, 0, 288, 480 }).scaled(240, 400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)))
            << format;
    }
}

TEST(VideoFrameReader, FormatsItDoesNotKnowAreLeftToQt)
{
    VideoFrameReader reader;
    // A default-made frame has no format and no pixels; it too must give a null image.
    EXPECT_TRUE(reader.read(QVideoFrame(), { 0, 0, 10, 10 }, { 10, 10 }).isNull());
    EXPECT_TRUE(reader.read(QVideoFrame(QVideoFrameFormat({ 64, 48 }, F::Format_AYUV)), { 0, 0, 64, 48 }, { 64, 48 }).isNull());
    EXPECT_TRUE(reader.read(QVideoFrame(QVideoFrameFormat({ 64, 48 }, F::Format_Jpeg)), { 0, 0, 64, 48 }, { 64, 48 }).isNull());
}
