/*
 * Scores each camera format against the asked size and rate and returns the index of the cheapest.
 * nearest() skips options without a size or pixel format, and rankOf() turns each of the others
 * into a Rank, whose operator< compares the cost first and the two tie-breakers after it.
 */
#include "shell/qt/camera/CameraFormatChoice.h"

#include <cmath>
#include <tuple>

namespace {

struct Rank {
    double cost;
    int readingCost;
    long long pixels;

    bool operator<(const Rank& other) const
    {
        // Costs this close are equal: they differ only by rounding.
        constexpr double Tie = 1e-9;
        if (std::abs(cost - other.cost) > Tie)
            return cost < other.cost;
        return std::tie(readingCost, pixels) < std::tie(other.readingCost, other.pixels);
    }
};

int readingCost(QVideoFrameFormat::PixelFormat format)
{
    if (QVideoFrameFormat::imageFormatFromPixelFormat(format) != QImage::Format_Invalid)
        return 0;
    return format == QVideoFrameFormat::Format_Jpeg ? 2 : 1;
}

Rank rankOf(const CameraFormatChoice::Option& option, QSize asked, double fps)
{
    const QSize size = option.keptSize;
    // Logarithms make half and double cost the same: with 1280x720 asked, 640x360 and 2560x1440
    // each cost about 1.39, and the tie-breakers decide.
    const double sizeCost = std::abs(std::log(double(size.width()) / asked.width())) + std::abs(std::log(double(size.height()) / asked.height()));
    // A maximum of 0 adds no cost; 15 where 30 is asked adds ln 2, about 0.69.
    const double rateShortfall = option.maxFps > 0 && option.maxFps < fps ? std::log(fps / option.maxFps) : 0;
    return { sizeCost + rateShortfall, readingCost(option.pixelFormat), static_cast<long long>(size.width()) * size.height() };
}

}

int CameraFormatChoice::nearest(const std::vector<Option>& options, QSize asked, double fps)
{
    int best = -1;
    Rank bestRank {};
    for (size_t i = 0; i < options.size(); ++i) {
        const Option& option = options[i];
        if (option.keptSize.isEmpty() || option.pixelFormat == QVideoFrameFormat::Format_Invalid)
            continue;
        const Rank rank = rankOf(option, asked, fps);
        if (best < 0 || rank < bestRank) {
            best = static_cast<int>(i);
            bestRank = rank;
        }
    }
    return best;
}
