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

// Where one device column samples the picture: between picture columns x and
// x + 1 (weight of the right one fx), down rows that start at y and step by
// step (16.16) per device row, from device row first to last (relative to the area).
struct Column {
    int x = 0;
    std::uint32_t fx = 0;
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
    for (int i = 0; i < width; ++i) {
        Column& column = columns[std::size_t(i)];
        const double X = area.left() + i + 0.5;
        const double x = (m.m33() * X - m.m31()) / (m.m11() - m.m13() * X);
        const double w = m.m13() * x + m.m33();
        const double sampleX = x - 0.5;
        if (!(w > 0) || !(sampleX >= 0) || !(sampleX < pictureColumns - 1))
            continue;
        column.x = int(sampleX);
        column.fx = std::uint32_t((sampleX - column.x) * 256);
        const double slope = w / m.m22();
        const double base = ((area.top() + 0.5) * w - m.m12() * x - m.m32()) / m.m22() - 0.5;
        fitRows(column, base, slope, height, pictureRows);
    }

    const auto* pixels = reinterpret_cast<const QRgb*>(picture.constBits());
    const qsizetype stride = picture.bytesPerLine() / qsizetype(sizeof(QRgb));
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
                const QRgb* p = pixels + qsizetype(y >> kFractionBits) * stride + column.x;
                const QRgb topLeft = p[0], topRight = p[1], bottomLeft = p[stride], bottomRight = p[stride + 1];
                if ((topLeft | topRight | bottomLeft | bottomRight) == 0) {
                    line[i] = 0;
                    continue;
                }
                const std::uint64_t top = mix(spread(topLeft), spread(topRight), column.fx);
                const std::uint64_t bottom = mix(spread(bottomLeft), spread(bottomRight), column.fx);
                line[i] = gather(mix(top, bottom, std::uint32_t(y >> (kFractionBits - 8)) & 0xff));
            }
        }
    }
    return out;
}

} // namespace stage
