/*
 * Builds a shadow from a picture's alpha channel and composes it with the picture in a new image
 * of the same size. apply() blurs the alpha with repeated box blurs, turns each coverage value
 * into a tinted pixel through a table, shifts the result by the filter's distance and angle, and
 * draws the picture on top. Shadow that falls outside the image is lost, so callers size it by
 * extent() first.
 */
#include "stage/render/DropShadow.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace stage {

namespace {

int passes(const DropShadowFilter& filter)
{
    return std::clamp(filter.quality, 1, 15);
}

// A box of 2r+1 pixels comes closest to a blur of that many pixels.
int boxRadius(double blur, double pixelScale)
{
    // A blur of 5 pixels gives radius 2, a box of 5; a blur of 1 or less gives 0, which skips that
    // direction.
    return std::max(0, static_cast<int>(std::lround((blur * pixelScale - 1) / 2)));
}

// The mean of a box of k pixels by a multiply instead of a division per pixel.
struct BoxMean {
    explicit BoxMean(int k)
        : m_factor((65536u + unsigned(k) / 2) / unsigned(k))
    {
    }
    uchar operator()(int sum) const { return static_cast<uchar>(std::min(255u, (unsigned(sum) * m_factor + 32768u) >> 16)); }

private:
    unsigned m_factor;
};

// Transparent pixels are assumed beyond the edges, which is what lies there.
void blurRows(const QImage& src, QImage& dst, int r)
{
    const int w = src.width();
    const BoxMean mean(2 * r + 1);
    for (int y = 0; y < src.height(); ++y) {
        const uchar* s = src.constScanLine(y);
        uchar* d = dst.scanLine(y);
        // At each x the sum holds the source from x - r to x + r, clipped to the row, so the cost
        // per pixel does not grow with r.
        int sum = 0;
        for (int i = 0; i <= std::min(r, w - 1); ++i)
            sum += s[i];
        for (int x = 0; x < w; ++x) {
            d[x] = mean(sum);
            if (x + r + 1 < w)
                sum += s[x + r + 1];
            if (x - r >= 0)
                sum -= s[x - r];
        }
    }
}

void blurColumns(const QImage& src, QImage& dst, int r)
{
    const int w = src.width(), h = src.height();
    const BoxMean mean(2 * r + 1);
    // One running sum per column lets the image be read row by row in memory order instead of down
    // each column.
    std::vector<int> sums(w, 0);
    auto addRow = [&](int y, int sign) {
        const uchar* s = src.constScanLine(y);
        for (int x = 0; x < w; ++x)
            sums[x] += sign * s[x];
    };
    for (int y = 0; y <= std::min(r, h - 1); ++y)
        addRow(y, 1);
    for (int y = 0; y < h; ++y) {
        uchar* d = dst.scanLine(y);
        for (int x = 0; x < w; ++x)
            d[x] = mean(sums[x]);
        if (y + r + 1 < h)
            addRow(y + r + 1, 1);
        if (y - r >= 0)
            addRow(y - r, -1);
    }
}

QImage blurredAlpha(const QImage& picture, int rx, int ry, int passCount)
{
    QImage a = picture.convertToFormat(QImage::Format_Alpha8);
    QImage scratch(a.size(), QImage::Format_Alpha8);
    for (int i = 0; i < passCount; ++i) {
        if (rx > 0) {
            blurRows(a, scratch, rx);
            // The blurs still read source pixels behind the one being written, so they need two
            // separate images; after the swap the newest result is in a.
            std::swap(a, scratch);
        }
        if (ry > 0) {
            blurColumns(a, scratch, ry);
            std::swap(a, scratch);
        }
    }
    return a;
}

} // namespace

double DropShadow::extent(const DropShadowFilter& filter)
{
    // Each pass spreads by at most half the blur. Distance 4, blur 6 and quality 2 give 4 + 6 / 2
    // * 2 + 1 = 11, whatever the angle.
    return std::abs(filter.distance) + std::max(filter.blurX, filter.blurY) / 2 * passes(filter) + 1;
}

void DropShadow::apply(QImage& picture, const DropShadowFilter& filter, double pixelScale)
{
    if (picture.isNull() || filter.alpha <= 0 || filter.strength <= 0)
        return;
    const QImage alpha = blurredAlpha(picture, boxRadius(filter.blurX, pixelScale), boxRadius(filter.blurY, pixelScale), passes(filter));

    // One tinted premultiplied pixel per coverage value.
    const double gain = std::clamp(filter.alpha, 0.0, 1.0) * filter.strength;
    std::array<QRgb, 256> tint;
    for (int a = 0; a < 256; ++a) {
        // With alpha 0.5 and strength 4 the gain is 2: coverage 100 becomes 200, and 128 or more
        // stays at 255.
        const int shadowAlpha = std::min(255, static_cast<int>(std::lround(a * gain)));
        tint[a] = qPremultiply(qRgba(qRed(filter.color), qGreen(filter.color), qBlue(filter.color), shadowAlpha));
    }

    const double radians = filter.angle * M_PI / 180.0;
    const int dx = static_cast<int>(std::lround(filter.distance * std::cos(radians) * pixelScale));
    const int dy = static_cast<int>(std::lround(filter.distance * std::sin(radians) * pixelScale));
    QImage result(picture.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    const int w = picture.width(), h = picture.height();
    // Keeps both y and y - dy inside the image: of 100 rows, dy 6 writes rows 6 to 99 and dy -6
    // rows 0 to 93.
    for (int y = std::max(0, dy); y < std::min(h, h + dy); ++y) {
        const uchar* from = alpha.constScanLine(y - dy);
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = std::max(0, dx); x < std::min(w, w + dx); ++x)
            to[x] = tint[from[x - dx]];
    }
    {
        // The inner scope ends the painter before its image is moved from.
        QPainter painter(&result);
        painter.drawImage(0, 0, picture);
    }
    picture = std::move(result);
}

} // namespace stage
