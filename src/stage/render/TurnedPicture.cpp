#include "stage/render/TurnedPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace stage {

namespace {

constexpr double kExact = 1e-9;
// Picture rows are stepped in 16.16 fixed point; weights are 8-bit.
constexpr int kFractionBits = 16;
constexpr double kOne = 1 << kFractionBits;

// A premultiplied pixel's four channels spread one to each 16-bit lane, so that
// one multiplication weighs all four.
constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;
inline std::uint64_t spread(QRgb p)
{
    return (std::uint64_t(p) | (std::uint64_t(p) << 24)) & kLanes;
}
inline QRgb gather(std::uint64_t lanes)
{
    return QRgb(lanes | (lanes >> 24));
}
inline std::uint64_t mix(std::uint64_t a, std::uint64_t b, std::uint64_t weightOfB)
{
    return ((a * (256 - weightOfB) + b * weightOfB) >> 8) & kLanes;
}

// How many samples across a device pixel at most: a card turned far shows many
// picture columns in one device column, and one sample of them would flicker.
constexpr int kMostTaps = 4;

// Where one device column samples the picture: taps samples across it, each
// between picture columns x and x + 1 (weight of the right one fx), all down
// the rows that start at y and step by step (16.16) per device row, from device
// row first to last (relative to the area).
struct Column {
    int taps = 0;
    int x[kMostTaps] = {};
    std::uint32_t fx[kMostTaps] = {};
    std::int32_t y = 0;
    std::int32_t step = 0;
    int first = 1;
    int last = 0;
};

// The device rows, first to last, whose sample row lies between the picture's
// first and second-to-last rows, so that both rows of every sample are inside it.
void fitRows(Column& column, double base, double slope, int rows, int pictureRows)
{
    const auto rowAt = [&](int deviceRow) { return (column.y + std::int64_t(deviceRow) * column.step) >> kFractionBits; };
    const auto inside = [&](int deviceRow) {
        const std::int64_t row = rowAt(deviceRow);
        return row >= 0 && row <= pictureRows - 2;
    };
    column.y = std::int32_t(std::llround(base * kOne));
    column.step = std::int32_t(std::llround(slope * kOne));
    if (column.step == 0)
        return;
    double from = (0 - base) / slope, to = (pictureRows - 1 - base) / slope;
    if (from > to)
        std::swap(from, to);
    int first = std::clamp(int(std::ceil(from)) - 1, 0, rows);
    int last = std::clamp(int(std::floor(to)) + 1, -1, rows - 1);
    while (first <= last && !inside(first))
        ++first;
    while (last >= first && !inside(last))
        --last;
    // Rounding can only trim the ends; the rows between stay inside.
    column.first = first;
    column.last = last;
    column.y += std::int32_t(std::int64_t(first) * column.step);
}

} // namespace

bool TurnedPicture::fits(const QTransform& t)
{
    return std::abs(t.m21()) < kExact && std::abs(t.m23()) < kExact && std::abs(t.m11()) > kExact && std::abs(t.m22()) > kExact;
}

QImage TurnedPicture::paint(const QImage& picture, const QTransform& m, const QRect& area)
{
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    const int width = area.width(), height = area.height();
    const int pictureColumns = picture.width(), pictureRows = picture.height();

    // A device point (X, Y) shows picture point (x, y) with X = (m11 x + m31) / w and
    // Y = (m12 x + m22 y + m32) / w, w = m13 x + m33: x follows from X alone and y
    // is linear in Y. Pixel centres are at halves, as Qt samples them.
    std::vector<Column> columns(std::size_t(std::max(width, 0)));
    const auto pictureColumn = [&](double X) { return (m.m33() * X - m.m31()) / (m.m11() - m.m13() * X); };
    for (int i = 0; i < width; ++i) {
        Column& column = columns[std::size_t(i)];
        const double X = area.left() + i + 0.5;
        const double x = pictureColumn(X);
        const double w = m.m13() * x + m.m33();
        if (!(w > 0) || !(x >= 0.5) || !(x < pictureColumns - 0.5))
            continue;
        // More taps as more picture columns fall in the device column (one sample
        // blurs little below one and a half), up to the most.
        const double across = std::abs(pictureColumn(X + 0.5) - pictureColumn(X - 0.5));
        column.taps = across > 3 ? kMostTaps : across > 1.5 ? 2 : 1;
        for (int tap = 0; tap < column.taps; ++tap) {
            const double sampleX = std::clamp(pictureColumn(X - 0.5 + (tap + 0.5) / column.taps) - 0.5, 0.0, pictureColumns - 1.001);
            column.x[tap] = int(sampleX);
            column.fx[tap] = std::uint32_t((sampleX - column.x[tap]) * 256);
        }
        const double slope = w / m.m22();
        const double base = ((area.top() + 0.5) * w - m.m12() * x - m.m32()) / m.m22() - 0.5;
        fitRows(column, base, slope, height, pictureRows);
    }

    const auto* pixels = reinterpret_cast<const QRgb*>(picture.constBits());
    const qsizetype stride = picture.bytesPerLine() / qsizetype(sizeof(QRgb));
    // One bilinear sample between four picture pixels.
    const auto sample = [&](const QRgb* row, int x, std::uint32_t fx, std::uint32_t fy) -> std::uint64_t {
        const QRgb* p = row + x;
        const QRgb topLeft = p[0], topRight = p[1], bottomLeft = p[stride], bottomRight = p[stride + 1];
        if ((topLeft | topRight | bottomLeft | bottomRight) == 0)
            return 0;
        return mix(mix(spread(topLeft), spread(topRight), fx), mix(spread(bottomLeft), spread(bottomRight), fx), fy);
    };
    // A few device columns at a time down the whole area: their samples lie on
    // neighbouring picture rows, which stay in the cache from one device row to the next.
    constexpr int kColumnsAtATime = 16;
    for (int left = 0; left < width; left += kColumnsAtATime) {
        const int right = std::min(width, left + kColumnsAtATime);
        for (int row = 0; row < height; ++row) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
            for (int i = left; i < right; ++i) {
                Column& column = columns[std::size_t(i)];
                if (row < column.first || row > column.last) {
                    line[i] = 0;
                    continue;
                }
                const std::int32_t y = column.y;
                column.y += column.step;
                const QRgb* pictureRow = pixels + qsizetype(y >> kFractionBits) * stride;
                const std::uint32_t fy = std::uint32_t(y >> (kFractionBits - 8)) & 0xff;
                if (column.taps == 1) {
                    line[i] = gather(sample(pictureRow, column.x[0], column.fx[0], fy));
                    continue;
                }
                // The taps' mean: at most four 8-bit channels summed fit each 16-bit lane.
                std::uint64_t sum = 0;
                for (int tap = 0; tap < column.taps; ++tap)
                    sum += sample(pictureRow, column.x[tap], column.fx[tap], fy);
                line[i] = gather((sum >> (column.taps == 2 ? 1 : 2)) & kLanes);
            }
        }
    }
    return out;
}

} // namespace stage
