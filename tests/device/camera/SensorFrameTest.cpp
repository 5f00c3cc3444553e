#include "shell/qt/SensorFrame.h"

#include <QPainter>
#include <QTransform>
#include <cstring>
#include <gtest/gtest.h>

using stage::CameraPosition;

namespace {

// A picture in four coloured quarters: red, green over blue, white.
QImage quarters(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
    return picture;
}

// A frame as a backend delivers it, holding picture's pixels.
QVideoFrame frameOf(const QImage& picture)
{
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRX8888));
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y), picture.width() * 4);
    frame.unmap();
    return frame;
}

// The picture as the app stands it upright: a quarter turn clockwise, anticlockwise for a front camera.
QImage appTurn(const QImage& sensor, CameraPosition position)
{
    return sensor.transformed(QTransform().rotate(position == CameraPosition::Front ? -90 : 90));
}

bool near(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) < 40 && std::abs(qGreen(p) - qGreen(q)) < 40 && std::abs(qBlue(p) - qBlue(q)) < 40;
}

}

TEST(SensorFrame, AWebcamsUprightPictureIsCutToTheAskedShapeAndLiesLikeASensor)
{
    const QImage webcam = quarters({ 640, 480 });
    for (CameraPosition position : { CameraPosition::Back, CameraPosition::Front, CameraPosition::Unknown }) {
        const QImage sensor = SensorFrame::fromVideoFrame(frameOf(webcam), position, { 400, 240 });
        // Landscape like the asked frame, 480 high across, 288 (480 x 240 / 400) the other way.
        ASSERT_EQ(sensor.size(), QSize(480, 288));
        const QImage upright = appTurn(sensor, position);
        ASSERT_EQ(upright.size(), QSize(288, 480));
        // The middle of the picture, standing the right way up and not mirrored.
        EXPECT_EQ(upright, webcam.copy(176, 0, 288, 480).convertToFormat(upright.format())) << int(position);
        EXPECT_TRUE(near(upright.pixel(143, 10), qRgb(255, 0, 0)));
        EXPECT_TRUE(near(upright.pixel(144, 10), qRgb(0, 255, 0)));
        EXPECT_TRUE(near(upright.pixel(10, 470), qRgb(0, 0, 255)));
    }
}

TEST(SensorFrame, AFrameThatNeedsTheAppsOwnTurnComesAsItWasDelivered)
{
    // A phone's sensor frame, which Qt says to turn clockwise (back) or anticlockwise (front).
    const struct {
        CameraPosition position;
        QVideoFrame::RotationAngle rotation;
        QSize raw;
        QSize asked;
        QRect kept;
    } sensors[] = {
        { CameraPosition::Back, QVideoFrame::Rotation90, { 640, 384 }, { 640, 384 }, { 0, 0, 640, 384 } },
        { CameraPosition::Front, QVideoFrame::Rotation270, { 640, 384 }, { 640, 384 }, { 0, 0, 640, 384 } },
        // A 4:3 sensor for a 16:9 view: the ends of the upright picture go.
        { CameraPosition::Back, QVideoFrame::Rotation90, { 640, 480 }, { 640, 360 }, { 0, 60, 640, 360 } },
        { CameraPosition::Front, QVideoFrame::Rotation270, { 640, 480 }, { 640, 360 }, { 0, 60, 640, 360 } },
    };
    for (const auto& s : sensors) {
        const QImage raw = quarters(s.raw);
        QVideoFrame frame = frameOf(raw);
        frame.setRotationAngle(s.rotation);
        const QImage sensor = SensorFrame::fromVideoFrame(frame, s.position, s.asked);
        EXPECT_EQ(sensor, raw.copy(s.kept).convertToFormat(sensor.format())) << int(s.position) << " " << s.raw.height();
    }
}

TEST(SensorFrame, AMirroredFrameStandsUprightMirrored)
{
    const QImage webcam = quarters({ 640, 480 });
    QVideoFrame frame = frameOf(webcam);
    frame.setMirrored(true);
    const QImage upright = appTurn(SensorFrame::fromVideoFrame(frame, CameraPosition::Front, { 400, 240 }), CameraPosition::Front);
    EXPECT_TRUE(near(upright.pixel(10, 10), qRgb(0, 255, 0)));
    EXPECT_TRUE(near(upright.pixel(277, 10), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(upright.pixel(10, 470), qRgb(255, 255, 255)));
}

TEST(SensorFrame, RawYuvFramesAreConvertedToColour)
{
    // YUYV as webcams send it: luma, blue difference, luma, red difference; this is a strong red.
    QVideoFrame frame(QVideoFrameFormat(QSize(640, 480), QVideoFrameFormat::Format_YUYV));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < 480; ++y) {
        uchar* line = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < 320; ++x) {
            const uchar pair[] = { 82, 90, 82, 240 };
            std::memcpy(line + x * 4, pair, 4);
        }
    }
    frame.unmap();
    const QImage sensor = SensorFrame::fromVideoFrame(frame, CameraPosition::Back, { 400, 240 });
    ASSERT_EQ(sensor.size(), QSize(480, 288));
    const QRgb p = sensor.pixel(240, 144);
    EXPECT_GT(qRed(p), 200);
    EXPECT_LT(qGreen(p), 60);
    EXPECT_LT(qBlue(p), 60);
}

TEST(SensorFrame, AFrameWithoutPixelsGivesNoPicture)
{
    EXPECT_TRUE(SensorFrame::fromVideoFrame(QVideoFrame(), CameraPosition::Back, { 400, 240 }).isNull());
    EXPECT_TRUE(SensorFrame::fromUpright(QImage(), CameraPosition::Back, { 400, 240 }).isNull());
}

TEST(SensorFrame, SizesFollowTheAskedShape)
{
    const struct {
        QSize upright;
        QSize asked;
        QSize sensor;
    } cases[] = {
        { { 640, 480 }, { 400, 240 }, { 480, 288 } }, // a webcam: its sides are cut
        { { 1280, 720 }, { 640, 360 }, { 720, 405 } },
        { { 360, 640 }, { 640, 360 }, { 640, 360 } }, // a phone's upright picture of the asked shape: whole
        { { 480, 640 }, { 640, 360 }, { 640, 360 } }, // 3:4 upright for 9:16: the sides are cut
        { { 360, 800 }, { 640, 360 }, { 640, 360 } }, // taller than 9:16: top and bottom are cut
        { { 100, 100 }, { 0, 0 }, { 100, 100 } }, // nothing asked: nothing cut
        { { 1000, 1 }, { 1000, 1 }, { 1, 1 } }, // never less than a pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(SensorFrame::sizeFor(c.upright, c.asked), c.sensor) << c.upright.width() << "x" << c.upright.height();
}
