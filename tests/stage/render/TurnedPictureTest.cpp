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

TEST(TurnedPicture, ShowsWhatQtsSmoothProjectiveDrawShows)
{
    const QImage picture = card();
    const QRect device(0, 0, 400, 300);
    for (const double degrees : { -80.0, -45.0, -10.0, 5.0, 30.0, 60.0, 89.0 }) {
        for (const double scale : { 0.75, 1.0, 1.5 }) {
            const QTransform fromImage = turned(degrees, scale, { 200, 150 });
            QImage expected(device.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.setTransform(fromImage);
                painter.drawImage(0, 0, picture);
            }
            // Drawn on part of the device only, as a clip leaves it.
            const QRect area = QRect(30, 20, 330, 250) & fromImage.mapRect(QRectF(picture.rect())).toAlignedRect();
            QImage drawn(device.size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            {
                QPainter painter(&drawn);
                painter.drawImage(area.topLeft(), TurnedPicture::paint(picture, fromImage, area));
            }
            QImage expectedArea(device.size(), QImage::Format_ARGB32_Premultiplied);
            expectedArea.fill(Qt::transparent);
            {
                QPainter painter(&expectedArea);
                painter.drawImage(area.topLeft(), expected.copy(area));
            }
            EXPECT_LE(largestDifference(drawn, expectedArea), 3) << degrees << " degrees at scale " << scale;
            // Neither blank nor the untouched picture.
            EXPECT_GT(largestDifference(drawn, QImage(device.size(), QImage::Format_ARGB32_Premultiplied)), 100);
        }
    }
}

TEST(TurnedPicture, LeavesTheAreaTransparentWhereThePictureDoesNotReach)
{
    const QImage picture = card();
    const QTransform fromImage = turned(50, 1, { 200, 150 });
    const QRect reach = fromImage.mapRect(QRectF(picture.rect())).toAlignedRect();
    const QRect area = reach.adjusted(-20, -20, 20, 20);
    const QImage drawn = TurnedPicture::paint(picture, fromImage, area);
    ASSERT_EQ(drawn.size(), area.size());
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (!reach.contains(area.topLeft() + QPoint(x, y))) {
                ASSERT_EQ(drawn.pixel(x, y), 0u) << x << "," << y;
            }
        }
    }
}
