/*
 * Checks JpegCodec both ways: encode() by decoding its result and measuring how far the colours
 * moved, decode() by feeding it files that are damaged or claim too much. The helpers make such
 * files from valid ones by editing the bytes around JPEG markers: FF DA starts a scan, FF C0 a
 * baseline frame header, and FF D9 ends the file. A refused file gives a null image and a reason
 * in the error string. Tests that provoke warnings from the reader hold a LogCapture meanwhile.
 */
#include "stage/media/JpegCodec.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace stage;

namespace {

// A photo-like picture: a soft two-way gradient with a few hard edges.
QImage testPicture(int width = 160, int height = 240)
{
    // A new QImage has undefined pixels; the opaque gradient covers them all before the darker bar
    // is drawn.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(250, 220, 200));
    gradient.setColorAt(1, QColor(60, 120, 190));
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(QRect(width / 4, height / 4, width / 2, height / 8), QColor(20, 80, 40));
    return image;
}

// How far two pictures are apart per colour channel, on the scale of 0 to 255. Alpha is not
// counted.
struct Difference {
    double mean = 0;
    int max = 0;
};

// Walks over the size of the first picture, so the second must be at least as large, and neither
// may be empty because the mean divides by the pixel count. Two pictures of one pixel that differ
// by 6 in red alone give a mean of 6 / 3 = 2 and a max of 6.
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

// A progressive JPEG, as cameras and other encoders write them: several scans.
QByteArray progressiveBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// The JPEG with its last scan repeated until it holds scans in all (libjpeg
// warns of the repeats and decodes them).
QByteArray withScans(const QByteArray& jpeg, int scans)
{
    // The last scan reaches from its marker to just before the two-byte end marker, which the
    // input must have. Inside compressed data an FF byte is followed by a zero, so this search
    // cannot stop in the middle of it.
    const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
    const QByteArray scan = jpeg.mid(last, jpeg.size() - 2 - last);
    QByteArray bytes = jpeg.left(jpeg.size() - 2);
    // With 10 scans present and 12 wanted, n runs over 10 and 11 and two copies are added. A file
    // that already has enough comes back unchanged.
    for (qsizetype n = jpeg.count("\xFF\xDA"); n < scans; ++n)
        bytes += scan;
    return bytes + "\xFF\xD9";
}

// The JPEG with the size in its frame header replaced: what a damaged or
// forged file claims. Its scan data then ends early.
QByteArray withDeclaredSize(QByteArray jpeg, int width, int height)
{
    // Needs a baseline file, as a progressive one has another frame marker. After the two marker
    // bytes come two of length and one of sample precision, so the height starts at offset 5.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    // Height comes before width, each with its high byte first: 65500 is written as FF DC, and 257
    // as 01 01.
    const char size[] = { char(height >> 8), char(height & 0xFF), char(width >> 8), char(width & 0xFF) };
    // The length is given because the array has no terminator and may hold zero bytes.
    jpeg.replace(frame + 5, 4, size, 4);
    return jpeg;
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
    // FF D8 is the marker that every JPEG starts with.
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));

    const QImage decoded = JpegCodec::decode(bytes);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), original.size());
    const Difference d = compare(original, decoded);
    // The loss must be small on average, while single pixels may be further off, as JPEG blurs
    // hard edges like those of the bar.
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
    // Equal bytes show that the quality was clamped, not merely that encoding worked.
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
    // The inputs range from no bytes at all to a proper picture in another format and a JPEG cut
    // off after 20 bytes. Each must give a null image together with a reason.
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
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(JpegCodec::decode(c.bytes, &error).isNull()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(JpegCodec, DecodesUpToTheLargestCameraPictureAndRefusesLarger)
{
    LogCapture readerWarnings; // the data of the claimed size ends early
    const QByteArray jpeg = JpegCodec::encode(testPicture(16, 16));
    const int side = Camera::MaxSide;
    // The data still describes 16 by 16 pixels, so only the size is checked here. Data that ends
    // early is not a ground for refusal.
    EXPECT_EQ(JpegCodec::decode(withDeclaredSize(jpeg, side, side)).size(), QSize(side, side));
    const struct {
        // The first two are over by a single pixel on one side. The last is only 257 high, but
        // must be refused all the same.
        int width;
        int height;
    } refused[] = { { side + 1, side }, { side, side + 1 }, { 65500, 65500 }, { 65500, 257 } };
    for (const auto& size : refused) {
        QString error;
        EXPECT_TRUE(JpegCodec::decode(withDeclaredSize(jpeg, size.width, size.height), &error).isNull()) << size.width << "x" << size.height;
        EXPECT_TRUE(error.contains(QStringLiteral("larger than"))) << error.toStdString();
    }
}

TEST(JpegCodec, RefusesAFileOfMoreScansThanTheLimit)
{
    LogCapture readerWarnings; // libjpeg warns of the repeated scans
    const QByteArray progressive = progressiveBytes(testPicture(64, 64));
    // Makes sure that the writer really produced several scans; a baseline file would make the
    // rest of this test say little.
    ASSERT_GT(progressive.count("\xFF\xDA"), 1);
    EXPECT_EQ(JpegCodec::decode(progressive).size(), QSize(64, 64));
    // The limit itself is still accepted, and one scan more is refused.
    EXPECT_EQ(JpegCodec::decode(withScans(progressive, JpegCodec::MaxScans)).size(), QSize(64, 64));
    QString error;
    EXPECT_TRUE(JpegCodec::decode(withScans(progressive, JpegCodec::MaxScans + 1), &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("scans"))) << error.toStdString();
}
