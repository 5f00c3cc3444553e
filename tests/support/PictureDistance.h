#pragma once

#include <QImage>
#include <cstdlib>

// How far apart two pictures are, 0 to 255: each brought to 24x24, the mean
// difference of their channels. A photo drawn where it should be comes out
// under 12 against its file; anything else in its place well over 30.
inline double pictureDistance(const QImage& a, const QImage& b)
{
    constexpr int side = 24;
    const QImage x = a.convertToFormat(QImage::Format_RGB32).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y = b.convertToFormat(QImage::Format_RGB32).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (side * side * 3);
}
