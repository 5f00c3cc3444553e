#pragma once

#include <QSize>
#include <QVideoFrameFormat>
#include <vector>

// Which of a camera's formats comes nearest to the frames the app asked for.
// Nearest in size first (relative difference of each side, so 10 pixels matter
// more on a small frame), less whatever rate the format falls short of; a
// faster format is as good, since the camera lets through only the asked rate.
// Between equals, the pixel format that is cheaper to read (Qt image formats,
// then raw YUV, then JPEG), then the smaller frame, then the earlier listed.
class CameraFormatChoice {
public:
    struct Option {
        // The part of this format's frames that the app's frame is made of
        // (see SensorFrameConverter::keptFor).
        QSize keptSize;
        double minFps = 0;
        double maxFps = 0;
        QVideoFrameFormat::PixelFormat pixelFormat = QVideoFrameFormat::Format_Invalid;
    };

    // The index of the nearest usable option, or -1 when none is usable
    // (no options, or only ones without a size or a pixel format).
    static int nearest(const std::vector<Option>& options, QSize asked, double fps);
};
