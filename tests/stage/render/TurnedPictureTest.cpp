#include "stage/render/TurnedPicture.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace stage;

namespace {

// A picture with hard edges, thin lines and a soft gradient, and the
// transparent margin every cached picture has.
QImage card()
{
    QImage picture(202, 162, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(0, 86, 145));
    sky.setColorAt(1, QColor(181, 234, 247));
    painter.setBrush(sky);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawEllipse(QRectF(4, 4, 194, 154));
    painter.setPen(QPen(QColor(134, 178, 64, 160), 1.5));
    for (int i = 0; i < 8; ++i)
        painter.drawLine(QPointF(30 + 18 * i, 30), QPointF(40 + 18 * i, 130));
    return picture;
}

// The picture's pixels centred on a parent's origin, turned by degrees about
// the vertical axis with the stage's focal length, scaled and placed by the parent.
QTransform turned(double degrees, double scale, QPointF at)
{
    const double a = degrees * M_PI / 180;
    const QTransform turn(std::cos(a), 0, -std::sin(a) / 461.0, 0, 1, 0, 0, 0, 1);
    return QTransform::fromTranslate(-101, -81) * QTransform::fromScale(1 / scale, 1 / scale) * turn
        * QTransform(scale, 0, 0, scale, at.x(), at.y());
}

// The largest difference of one channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return largest;
}

} // namespace

TEST(TurnedPicture, FitsTurnsAboutTheVerticalAxisAlone)
{
    const QTransform turn = turned(40, 1.5, { 200, 150 });
    EXPECT_TRUE(TurnedPicture::fits(turn));
    EXPECT_TRUE(TurnedPicture::fits(turned(-75, 0.5, { 10, 10 })));
    EXPECT_TRUE(TurnedPicture::fits(QTransform::fromScale(2, 3)));
    // Rotated before or after the turn, or turned about another axis.
    EXPECT_FALSE(TurnedPicture::fits(QTransform().rotate(10) * turn));
    EXPECT_FALSE(TurnedPicture::fits(turn * QTransform().rotate(10)));
    EXPECT_FALSE(TurnedPicture::fits(QTransform(1, 0, 0, 0, 0.8, -0.001, 0, 0, 1)));
}

namespace {

// Qt's smooth draw of the picture through the transform, on the area of the
// device, sampled that many times across each device pixel.
QImage qtDraw(const QImage& picture, const QTransform& fromImage, const QRect& area, int samplesAcross = 1)
{
    QImage wide(area.width() * samplesAcross, area.height(), QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::transparent);
    {
        QPainter painter(&wide);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(fromImage * QTransform::fromTranslate(-area.left(), -area.top()) * QTransform::fromScale(samplesAcross, 1));
        painter.drawImage(0, 0, picture);
    }
    QImage drawn(area.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            int sum[4] = {};
            for (int s = 0; s < samplesAcross; ++s) {
                const QRgb p = reinterpret_cast<const QRgb*>(wide.constScanLine(y))[x * samplesAcross + s];
                sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
            }
            reinterpret_cast<QRgb*>(drawn.scanLine(y))[x]
                = qRgba(sum[1] / samplesAcross, sum[2] / samplesAcross, sum[3] / samplesAcross, sum[0] / samplesAcross);
        }
    return drawn;
}

double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return sum / (double(a.width()) * a.height());
}

} // namespace

TEST(TurnedPicture, ShowsWhatQtsSmoothProjectiveDrawShows)
{
    const QImage picture = card();
    for (const double degrees : { -30.0, -10.0, 5.0, 30.0 }) {
        for (const double scale : { 1.0, 1.5, 2.0 }) {
            const QTransform fromImage = turned(degrees, scale, { 200, 150 });
            // Part of the device only, as a clip leaves it.
            const QRect area = QRect(30, 20, 330, 250) & fromImage.mapRect(QRectF(picture.rect())).toAlignedRect();
            const QImage drawn = TurnedPicture::paint(picture, fromImage, area);
            EXPECT_LE(largestDifference(drawn, qtDraw(picture, fromImage, area)), 3) << degrees << " degrees at scale " << scale;
            QImage empty(area.size(), QImage::Format_ARGB32_Premultiplied);
            empty.fill(Qt::transparent);
            EXPECT_GT(largestDifference(drawn, empty), 100);
        }
    }
}

TEST(TurnedPicture, TurnedFarItShowsTheColumnsThatFallInAPixelTogether)
{
    // A picture column to a device pixel or fewer samples once; seen edge-on many
    // columns share a pixel, and one sample of them would miss the thin lines.
    const QImage picture = card();
    for (const double degrees : { -80.0, -65.0, 70.0, 86.0 }) {
        const QTransform fromImage = turned(degrees, 1.0, { 200, 150 });
        const QRect area = fromImage.mapRect(QRectF(picture.rect())).toAlignedRect();
        const QImage drawn = TurnedPicture::paint(picture, fromImage, area);
        const QImage covered = qtDraw(picture, fromImage, area, 8);
        const double error = meanDifference(drawn, covered), singleSampleError = meanDifference(qtDraw(picture, fromImage, area), covered);
        EXPECT_LT(error, singleSampleError * 0.75) << degrees;
        EXPECT_LT(error, 4) << degrees;
    }
}

TEST(TurnedPicture, LeavesTheAreaTransparentWhereThePictureDoesNotReach)
{
    const QImage picture = card();
    // Turned nearly edge-on too, where a column's rows run far off the area.
    for (const double degrees : { 50.0, 89.5, -89.9 }) {
        const QTransform fromImage = turned(degrees, 1, { 200, 150 });
        const QRect reach = fromImage.mapRect(QRectF(picture.rect())).toAlignedRect();
        const QRect area = reach.adjusted(-200, -300, 200, 300);
        const QImage drawn = TurnedPicture::paint(picture, fromImage, area);
        ASSERT_EQ(drawn.size(), area.size());
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (!reach.contains(area.topLeft() + QPoint(x, y))) {
                    ASSERT_EQ(drawn.pixel(x, y), 0u) << degrees << ": " << x << "," << y;
                }
            }
        }
    }
}
