#include "stage/core/RunLoop.h"
#include "stage/media/JpegCodec.h"
#include "stage/media/SyntheticCamera.h"

#include <benchmark/benchmark.h>

using namespace stage;

namespace {

// A full-screen photo of a 720-wide device, as the camera's snapshot makes it.
QImage photo()
{
    ManualClock clock;
    RunLoop loop(clock);
    SyntheticCamera camera(QStringLiteral("Back camera"), CameraPosition::Back, loop);
    camera.setMode(1200, 720, 15);
    return camera.pictureAt(1500).transformed(QTransform().rotate(90));
}

void encodePhoto(benchmark::State& state)
{
    const QImage image = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegCodec::encode(image));
}
BENCHMARK(encodePhoto)->Unit(benchmark::kMillisecond);

void decodePhoto(benchmark::State& state)
{
    const QByteArray bytes = JpegCodec::encode(photo());
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegCodec::decode(bytes));
}
BENCHMARK(decodePhoto)->Unit(benchmark::kMillisecond);

// One frame of the live view at the size the app asks for on a 480x800 screen.
void syntheticCameraFrame(benchmark::State& state)
{
    ManualClock clock;
    RunLoop loop(clock);
    SyntheticCamera camera(QStringLiteral("Back camera"), CameraPosition::Back, loop);
    camera.setMode(400, 240, 15);
    double ms = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(camera.pictureAt(ms += 66.7));
}
BENCHMARK(syntheticCameraFrame)->Unit(benchmark::kMicrosecond);

}
