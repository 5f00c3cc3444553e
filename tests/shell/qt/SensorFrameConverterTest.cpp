#include "shell/qt/camera/SensorFrameConverter.h"

#include "support/LogCapture.h"

#include <QPainter>
#include <QTransform>
#include <cstring>
#include <gtest/gtest.h>

using CameraPosition = CameraStack::Position;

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
QVideoFrame frameOf(const QImage& picture, QVideoFrame::RotationAngle rotation = QVideoFrame::Rotation0, bool mirrored = false)
{
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRX8888));
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y), picture.width() * 4);
    frame.unmap();
    frame.setRotationAngle(rotation);
    frame.setMirrored(mirrored);
    return frame;
}

// The picture as the app stands it upright: a quarter turn clockwise, anticlockwise for a front camera.
QImage appTurn(const QImage& sensor, CameraPosition position)
{
    return sensor.transformed(QTransform().rotate(position == CameraPosition::Front ? -90 : 90));
}

// The middle of Qt's own upright picture of the frame, w x h.
QImage qtUprightMiddle(const QVideoFrame& frame, QSize size)
{
    LogCapture cpuConversion; // Qt says once that it reads on the CPU here.
    const QImage upright = frame.toImage();
    return upright.copy(QRect(QPoint((upright.width() - size.width()) / 2, (upright.height() - size.height()) / 2), size));
}

}

TEST(SensorFrameConverter, AWebcamsUprightPictureIsCutToTheAskedShapeAndLiesLikeASensor)
{
    const QImage webcam = quarters({ 640, 480 });
    SensorFrameConverter converter;
    for (CameraPosition position : { CameraPosition::Back, CameraPosition::Front, CameraPosition::Unknown }) {
        // Asked for 3:5, as large as the webcam's picture allows: its full 480 high across, 288 the other way.
        const QImage sensor = converter.convert(frameOf(webcam), position, { 800, 480 });
        ASSERT_EQ(sensor.size(), QSize(480, 288));
        const QImage upright = appTurn(sensor, position);
        // The middle of the picture, standing the right way up and not mirrored.
        EXPECT_EQ(upright, webcam.copy(176, 0, 288, 480)) << int(position);
    }
}

TEST(SensorFrameConverter, ALargerPictureComesAtTheAskedSize)
{
    SensorFrameConverter converter;
    const QImage sensor = converter.convert(frameOf(quarters({ 1280, 720 })), CameraPosition::Back, { 400, 240 });
    ASSERT_EQ(sensor.size(), QSize(400, 240));
    const QImage upright = appTurn(sensor, CameraPosition::Back);
    // Scaling rounds the colours a little.
    const auto near = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) < 8 && std::abs(qGreen(p) - qGreen(q)) < 8 && std::abs(qBlue(p) - qBlue(q)) < 8;
    };
    EXPECT_TRUE(near(upright.pixel(20, 20), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(upright.pixel(220, 20), qRgb(0, 255, 0)));
    EXPECT_TRUE(near(upright.pixel(20, 380), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(upright.pixel(220, 380), qRgb(255, 255, 255)));
}

TEST(SensorFrameConverter, AFrameThatNeedsTheAppsOwnTurnComesAsItWasDelivered)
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
    SensorFrameConverter converter;
    for (const auto& s : sensors) {
        const QImage raw = quarters(s.raw);
        const QImage sensor = converter.convert(frameOf(raw, s.rotation), s.position, s.asked);
        EXPECT_EQ(sensor, raw.copy(s.kept)) << int(s.position) << " " << s.raw.height();
    }
}

TEST(SensorFrameConverter, EveryTurnAndMirroringStandsUprightAsQtStandsIt)
{
    const QImage raw = quarters({ 640, 480 });
    SensorFrameConverter converter;
    for (auto rotation : { QVideoFrame::Rotation0, QVideoFrame::Rotation90, QVideoFrame::Rotation180, QVideoFrame::Rotation270 })
        for (bool mirrored : { false, true })
            for (CameraPosition position : { CameraPosition::Back, CameraPosition::Front }) {
                const QVideoFrame frame = frameOf(raw, rotation, mirrored);
                const QImage upright = appTurn(converter.convert(frame, position, { 640, 384 }), position);
                // Upright 640 x 480 keeps 288 x 480 of the asked 3:5; upright 480 x 640 keeps 384 x 640.
                const QSize kept = rotation % 180 ? QSize(384, 640) : QSize(288, 480);
                // Qt's picture of a turned and mirrored frame has an alpha channel; ours is opaque.
                EXPECT_EQ(upright, qtUprightMiddle(frame, kept).convertToFormat(upright.format()))
                    << rotation << " " << mirrored << " " << int(position);
            }
}

TEST(SensorFrameConverter, RawYuvFramesAreConvertedToColour)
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
    SensorFrameConverter converter;
    const QImage sensor = converter.convert(frame, CameraPosition::Back, { 400, 240 });
    ASSERT_EQ(sensor.size(), QSize(400, 240));
    const QRgb p = sensor.pixel(200, 120);
    EXPECT_GT(qRed(p), 200);
    EXPECT_LT(qGreen(p), 60);
    EXPECT_LT(qBlue(p), 60);
    EXPECT_EQ(qAlpha(p), 255);
}

TEST(SensorFrameConverter, AFormatOnlyQtCanReadIsReadByQt)
{
    // AYUV: alpha, luma and colour per pixel; opaque mid grey.
    QVideoFrame frame(QVideoFrameFormat(QSize(64, 48), QVideoFrameFormat::Format_AYUV));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int i = 0; i + 3 < frame.mappedBytes(0); i += 4) {
        const uchar pixel[] = { 255, 128, 128, 128 };
        std::memcpy(frame.bits(0) + i, pixel, 4);
    }
    frame.unmap();
    SensorFrameConverter converter;
    LogCapture cpuConversion;
    const QImage sensor = converter.convert(frame, CameraPosition::Back, { 40, 24 });
    ASSERT_EQ(sensor.size(), QSize(40, 24));
    EXPECT_NEAR(qGreen(sensor.pixel(20, 12)), 130, 10);
}

TEST(SensorFrameConverter, AFrameWithoutPixelsGivesNoPicture)
{
    SensorFrameConverter converter;
    LogCapture cpuConversion;
    EXPECT_TRUE(converter.convert(QVideoFrame(), CameraPosition::Back, { 400, 240 }).isNull());
}

TEST(SensorFrameConverter, SizesFollowTheAskedShapeAndAreNeverLargerThanAsked)
{
    const struct {
        QSize upright;
        QSize asked;
        QSize kept;
        QSize delivered;
    } cases[] = {
        { { 640, 480 }, { 400, 240 }, { 480, 288 }, { 400, 240 } }, // a webcam: its sides are cut, the rest scaled down
        { { 640, 480 }, { 1000, 600 }, { 480, 288 }, { 480, 288 } }, // never scaled up
        { { 1280, 720 }, { 640, 360 }, { 720, 405 }, { 640, 360 } },
        { { 360, 640 }, { 640, 360 }, { 640, 360 }, { 640, 360 } }, // a phone's upright picture of the asked shape: whole
        { { 480, 640 }, { 640, 360 }, { 640, 360 }, { 640, 360 } }, // 3:4 upright for 9:16: the sides are cut
        { { 360, 800 }, { 640, 360 }, { 640, 360 }, { 640, 360 } }, // taller than 9:16: top and bottom are cut
        { { 1000, 1 }, { 1000, 1 }, { 1, 1 }, { 1, 1 } }, // never less than a pixel
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SensorFrameConverter::keptFor(c.upright, c.asked), c.kept) << c.upright.width() << "x" << c.upright.height();
        EXPECT_EQ(SensorFrameConverter::sizeFor(c.upright, c.asked), c.delivered) << c.upright.width() << "x" << c.upright.height();
    }
}
