#include "stage/media/JpegCodec.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace stage;

namespace {

// A photo-like picture: a soft two-way gradient with a few hard edges.
QImage testPicture(int width = 160, int height = 240)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(250, 220, 200));
    gradient.setColorAt(1, QColor(60, 120, 190));
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(QRect(width / 4, height / 4, width / 2, height / 8), QColor(20, 80, 40));
    return image;
}

struct Difference {
    double mean = 0;
    int max = 0;
};

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (int delta : { qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q) }) {
                sum += std::abs(delta);
                d.max = std::max(d.max, std::abs(delta));
            }
        }
    }
    d.mean = static_cast<double>(sum) / (3.0 * a.width() * a.height());
    return d;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}

TEST(JpegCodec, RoundTripKeepsTheSizeAndThePicture)
{
    const QImage original = testPicture();
    const QByteArray bytes = JpegCodec::encode(original);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));

    const QImage decoded = JpegCodec::decode(bytes);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), original.size());
    const Difference d = compare(original, decoded);
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LT(d.max, 40);
}

TEST(JpegCodec, HigherQualityCostsBytesAndBuysFidelity)
{
    const QImage original = testPicture();
    const QByteArray low = JpegCodec::encode(original, 10);
    const QByteArray normal = JpegCodec::encode(original);
    const QByteArray best = JpegCodec::encode(original, 100);
    EXPECT_LT(low.size(), normal.size());
    EXPECT_LT(normal.size(), best.size());
    EXPECT_GT(compare(original, JpegCodec::decode(low)).mean, compare(original, JpegCodec::decode(best)).mean);
}

TEST(JpegCodec, QualityOutsideTheRangeIsClamped)
{
    const QImage original = testPicture();
    EXPECT_EQ(JpegCodec::encode(original, 250), JpegCodec::encode(original, 100));
    EXPECT_EQ(JpegCodec::encode(original, -5), JpegCodec::encode(original, 0));
}

TEST(JpegCodec, NullImageEncodesToNothing)
{
    EXPECT_TRUE(JpegCodec::encode(QImage()).isEmpty());
}

TEST(JpegCodec, BytesThatAreNoJpegDecodeToANullImage)
{
    // Qt's JPEG reader says what it refused; here that is expected.
    LogCapture readerWarnings;
    const QByteArray jpeg = JpegCodec::encode(testPicture());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "text", QByteArray("definitely not a picture") },
        { "noise", QByteArray(4096, '\x5A') },
        { "a PNG", pngBytes(testPicture()) },
        { "the JPEG header alone", jpeg.left(20) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(JpegCodec::decode(c.bytes).isNull()) << c.what;
}
