/*
 * Checks CameraFormatChoice::nearest with a table of cases: each gives the formats a camera
 * offers, a size and a rate, and the index that must come back, or -1 when no offer is usable. The
 * rows set one preference against another, such as rate against size, and a change in which one
 * wins shows as a failing row.
 */
#include "shell/qt/camera/CameraFormatChoice.h"

#include <gtest/gtest.h>

namespace {

using Option = CameraFormatChoice::Option;
constexpr auto Yuyv = QVideoFrameFormat::Format_YUYV;
constexpr auto Jpeg = QVideoFrameFormat::Format_Jpeg;

Option option(QSize size, double maxFps, QVideoFrameFormat::PixelFormat format = Yuyv, double minFps = 0)
{
    // Option lists the minimum rate before the maximum, the reverse of this helper's parameters.
    return { size, minFps, maxFps, format };
}

}

TEST(CameraFormatChoice, PicksTheNearestFormat)
{
    // Nearness goes by ratio: for 100 asked, 100/90 is 1.11 and 115/100 is 1.15, so 90 wins.
    const struct {
        const char* why;
        std::vector<Option> options;
        QSize asked;
        double fps;
        int chosen;
    } cases[] = {
        { "the asked size over a larger or smaller one",
            { option({ 480, 270 }, 30), option({ 640, 360 }, 30), option({ 720, 405 }, 30) }, { 640, 360 }, 15, 1 },
        { "near in proportion: 10 short of 100 is nearer than 15 over",
            { option({ 115, 69 }, 30), option({ 90, 54 }, 30) }, { 100, 60 }, 15, 1 },
        { "a larger size over one that cannot keep the rate",
            { option({ 640, 360 }, 5), option({ 720, 405 }, 30) }, { 640, 360 }, 15, 1 },
        { "a faster format is as good as one at the rate: the earlier listed",
            { option({ 640, 360 }, 60, Yuyv, 60), option({ 640, 360 }, 15) }, { 640, 360 }, 15, 0 },
        { "among equals, the one cheapest to read",
            { option({ 640, 360 }, 30, Jpeg), option({ 640, 360 }, 30), option({ 640, 360 }, 30, QVideoFrameFormat::Format_BGRX8888) },
            { 640, 360 }, 15, 2 },
        { "among equally near sizes, the smaller",
            { option({ 800, 450 }, 30), option({ 512, 288 }, 30) }, { 640, 360 }, 15, 1 },
        { "formats without pixels or a size are passed over",
            { option({ 640, 360 }, 30, QVideoFrameFormat::Format_Invalid), option({ 0, 0 }, 30), option({ 320, 180 }, 30) },
            { 640, 360 }, 15, 2 },
        { "nothing usable", { option({ 640, 360 }, 30, QVideoFrameFormat::Format_Invalid) }, { 640, 360 }, 15, -1 },
        { "no formats", {}, { 640, 360 }, 15, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CameraFormatChoice::nearest(c.options, c.asked, c.fps), c.chosen) << c.why;
}
