#include "stage/render/TurnedPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Each tap's weights of its left pixel's four channels, then of its right one's.
    std::uint16_t pairWeights[kMostTaps][8] = {};
    std::int32_t y = 0;
    std::int32_t step = 0;
    int first = 1;
    int last = 0;
};

// The device rows, first to last, whose sample row lies between the picture's
// first and second-to-last rows, so that both rows of every sample are inside it,
// and the first row's sample and the step to the next in 16.16 fixed point.
void fitRows(Column& column, double base, double slope, int rows, int pictureRows)
{
    const double from = std::min(-base / slope, (pictureRows - 1 - base) / slope);
    const double to = std::max(-base / slope, (pictureRows - 1 - base) / slope);
    if (!std::isfinite(from) || !std::isfinite(to) || std::abs(slope) * kOne >= double(1 << 30) || to < -1 || from > rows)
        return;
    const std::int64_t step = std::llround(slope * kOne);
    // One row of slack each way for rounding, then exactly as the steps will go.
    const int estimatedFirst = int(std::clamp(std::ceil(from) - 1, 0.0, double(rows - 1)));
    const int estimatedLast = int(std::clamp(std::floor(to) + 1, 0.0, double(rows - 1)));
    const std::int64_t start = std::llround((base + estimatedFirst * slope) * kOne);
    const auto inside = [&](int deviceRow) {
        const std::int64_t row = (start + (deviceRow - estimatedFirst) * step) >> kFractionBits;
        return row >= 0 && row <= pictureRows - 2;
    };
    int first = estimatedFirst, last = estimatedLast;
    while (first <= last && !inside(first))
        ++first;
    while (last >= first && !inside(last))
        --last;
    if (first > last)
        return;
    column.first = first;
    column.last = last;
    column.y = std::int32_t(start + (first - estimatedFirst) * step);
    column.step = std::int32_t(step);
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
    if (pictureColumns < 2 || pictureRows < 2) {
        out.fill(Qt::transparent);
        return out;
    }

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
        for (int tap = 0; tap < column.taps; ++tap) {
            std::fill(column.pairWeights[tap], column.pairWeights[tap] + 4, std::uint16_t(256 - column.fx[tap]));
            std::fill(column.pairWeights[tap] + 4, column.pairWeights[tap] + 8, std::uint16_t(column.fx[tap]));
        }
        const double slope = w / m.m22();
        const double base = ((area.top() + 0.5) * w - m.m12() * x - m.m32()) / m.m22() - 0.5;
        fitRows(column, base, slope, height, pictureRows);
    }

    // In two passes, each a run of one-dimensional blends: first every picture
    // row is resampled across to the device columns (the same for every row),
    // then each device column steps down its own rows of that.
    // Both are done for a block of device columns at a time, so that what the
    // first leaves stays in the cache for the second.
    const auto* pixels = reinterpret_cast<const QRgb*>(picture.constBits());
    const qsizetype stride = picture.bytesPerLine() / qsizetype(sizeof(QRgb));
    constexpr int kBlockColumns = 64;
    const std::unique_ptr<std::uint64_t[]> across(new std::uint64_t[std::size_t(std::min(width, kBlockColumns)) * std::size_t(pictureRows)]);
    // What the second pass walks, packed close.
    struct Down {
        std::int32_t y, step;
        int first, last;
    };
    std::vector<Down> downs(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        downs[i] = { columns[i].y, columns[i].step, columns[i].first, columns[i].last };
    for (int blockLeft = 0; blockLeft < width; blockLeft += kBlockColumns) {
        const int blockRight = std::min(width, blockLeft + kBlockColumns);
        const std::size_t acrossWidth = std::size_t(blockRight - blockLeft);
        for (int r = 0; r < pictureRows; ++r) {
            const QRgb* source = pixels + qsizetype(r) * stride;
            std::uint64_t* resampled = across.get() + std::size_t(r) * acrossWidth;
            for (int i = blockLeft; i < blockRight; ++i) {
                const Column& column = columns[std::size_t(i)];
#if defined(__SSE2__)
                // Each tap a pair of neighbouring pixels weighed and added, two
                // one-tap columns at once, the lanes put in the order spread() gives.
                const auto weighed = [&](const Column& of, int tap) {
                    const __m128i pair = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + of.x[tap])), _mm_setzero_si128());
                    return _mm_mullo_epi16(pair, _mm_loadu_si128(reinterpret_cast<const __m128i*>(of.pairWeights[tap])));
                };
                const auto inSpreadOrder = [](__m128i lanes) {
                    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
                };
                if (column.taps <= 1 && i + 1 < blockRight && columns[std::size_t(i) + 1].taps <= 1) {
                    const __m128i first = weighed(column, 0), second = weighed(columns[std::size_t(i) + 1], 0);
                    const __m128i both = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second)), 8);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(resampled + (i - blockLeft)), inSpreadOrder(both));
                    ++i;
                    continue;
                }
                if (column.taps > 1) {
                    __m128i sum = _mm_setzero_si128();
                    for (int tap = 0; tap < column.taps; ++tap) {
                        const __m128i one = weighed(column, tap);
                        sum = _mm_add_epi16(sum, _mm_srli_epi16(_mm_add_epi16(one, _mm_unpackhi_epi64(one, one)), 8));
                    }
                    sum = _mm_srli_epi16(sum, column.taps == 2 ? 1 : 2);
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(resampled + (i - blockLeft)), inSpreadOrder(sum));
                    continue;
                }
#endif
                if (column.taps <= 1) {
                    const int x = column.x[0];
                    resampled[i - blockLeft] = mix(spread(source[x]), spread(source[x + 1]), column.fx[0]);
                    continue;
                }
                // The taps' mean: at most four 8-bit channels summed fit each 16-bit lane.
                std::uint64_t sum = 0;
                for (int tap = 0; tap < column.taps; ++tap)
                    sum += mix(spread(source[column.x[tap]]), spread(source[column.x[tap] + 1]), column.fx[tap]);
                resampled[i - blockLeft] = (sum >> (column.taps == 2 ? 1 : 2)) & kLanes;
            }
        }
        for (int row = 0; row < height; ++row) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
            const std::uint64_t* resampled = across.get();
            for (int i = blockLeft; i < blockRight; ++i, ++resampled) {
                Down& down = downs[std::size_t(i)];
#if defined(__SSE2__)
                // Two columns at once where both have a sample on this row.
                if (i + 1 < blockRight) {
                    Down& next = downs[std::size_t(i) + 1];
                    if (row >= down.first && row <= down.last && row >= next.first && row <= next.last) {
                        const std::int32_t y = down.y, nextY = next.y;
                        down.y += down.step;
                        next.y += next.step;
                        const std::uint64_t* above = resampled + std::size_t(y >> kFractionBits) * acrossWidth;
                        const std::uint64_t* nextAbove = resampled + 1 + std::size_t(nextY >> kFractionBits) * acrossWidth;
                        const __m128i top = _mm_set_epi64x(qint64(nextAbove[0]), qint64(above[0]));
                        const __m128i bottom = _mm_set_epi64x(qint64(nextAbove[acrossWidth]), qint64(above[acrossWidth]));
                        const __m128i weightBelow = _mm_unpacklo_epi64(_mm_set1_epi16(short((y >> (kFractionBits - 8)) & 0xff)),
                            _mm_set1_epi16(short((nextY >> (kFractionBits - 8)) & 0xff)));
                        const __m128i weightAbove = _mm_sub_epi16(_mm_set1_epi16(256), weightBelow);
                        __m128i both = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, weightAbove), _mm_mullo_epi16(bottom, weightBelow)), 8);
                        // From spread()'s lane order back to the pixel's.
                        both = _mm_shufflehi_epi16(_mm_shufflelo_epi16(both, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(line + i), _mm_packus_epi16(both, both));
                        ++i;
                        ++resampled;
                        continue;
                    }
                }
#endif
                if (row < down.first || row > down.last) {
                    line[i] = 0;
                    continue;
                }
                const std::int32_t y = down.y;
                down.y += down.step;
                const std::uint64_t* above = resampled + std::size_t(y >> kFractionBits) * acrossWidth;
                line[i] = gather(mix(above[0], above[acrossWidth], std::uint32_t(y >> (kFractionBits - 8)) & 0xff));
            }
        }
    }
    return out;
}

} // namespace stage
