// A camera frame reaching the live view on the phone's 720x1280 screen, as the
// app thread handles it in the window: the frame Qt delivers is read and turned
// the way the app expects (SensorFrameConverter), published to the camera's listeners,
// and the live view (the app's 1280x720 Video turned upright over the whole
// screen) is painted. The app asks for 640x360 frames there; a webcam's nearest
// format for that is 1280x720, a phone's sensor gives its frame as it lies.
#include "../tests/support/FakeCamera.h"
#include "shell/qt/camera/SensorFrameConverter.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Stage.h"
#include "stage/display/Video.h"
#include "stage/render/Renderer.h"

#include <QByteArray>
#include <QVideoFrame>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

struct Source {
    const char* name;
    QSize size;
    QVideoFrameFormat::PixelFormat format;
    QVideoFrame::RotationAngle rotation;
};

const Source sources[] = {
    { "webcam YUYV 1280x720", { 1280, 720 }, QVideoFrameFormat::Format_YUYV, QVideoFrame::Rotation0 },
    { "webcam YUYV 640x480", { 640, 480 }, QVideoFrameFormat::Format_YUYV, QVideoFrame::Rotation0 },
    { "webcam NV12 1280x720", { 1280, 720 }, QVideoFrameFormat::Format_NV12, QVideoFrame::Rotation0 },
    { "phone NV12 640x360, turned by the app", { 640, 360 }, QVideoFrameFormat::Format_NV12, QVideoFrame::Rotation90 },
};

// A frame as the backend hands it over: new each time, as from the camera.
QVideoFrame deliveredFrame(const Source& source, const QByteArray& pixels)
{
    QVideoFrame frame(QVideoFrameFormat(source.size, source.format));
    frame.map(QVideoFrame::WriteOnly);
    for (int plane = 0, offset = 0; plane < frame.planeCount(); offset += frame.mappedBytes(plane), ++plane)
        std::memcpy(frame.bits(plane), pixels.constData() + offset, std::min<qsizetype>(frame.mappedBytes(plane), pixels.size() - offset));
    frame.unmap();
    frame.setRotationAngle(source.rotation);
    return frame;
}

// Something like a picture: every byte a different value.
QByteArray pixelsFor(const Source& source)
{
    QByteArray pixels(source.size.width() * source.size.height() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<char>((i * 7 + i / 4096) & 0xff);
    return pixels;
}

class LiveView {
public:
    LiveView()
        : stage(std::make_shared<stage::Stage>(loop, QSize(720, 1280)))
        , video(stage->addChild(std::make_shared<stage::Video>(1280, 720)))
    {
        video->attachCamera(camera);
        // Turned clockwise and moved right by its height, as the app stands a back camera's view upright.
        video->setRotation(90);
        video->setX(720);
        renderer.render(*stage, image);
    }

    stage::ManualClock clock;
    stage::RunLoop loop { clock };
    std::shared_ptr<stage::Stage> stage;
    std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
    std::shared_ptr<stage::Video> video;
    stage::Renderer renderer;
    QImage image;
};

void cameraFrame(benchmark::State& state, bool paint)
{
    const Source& source = sources[state.range(0)];
    state.SetLabel(source.name);
    const QByteArray pixels = pixelsFor(source);
    LiveView view;
    SensorFrameConverter converter;
    for (auto _ : state) {
        state.PauseTiming();
        const QVideoFrame frame = deliveredFrame(source, pixels);
        state.ResumeTiming();
        view.camera->push(converter.convert(frame, CameraStack::Position::Back, { 640, 360 }));
        if (paint)
            view.renderer.renderIfDirty(*view.stage, view.image);
    }
    if (view.video->frameSize().isEmpty())
        state.SkipWithError("no frame reached the live view");
}

// Reading, turning and publishing the frame.
void cameraFrameToLiveView(benchmark::State& state)
{
    cameraFrame(state, false);
}
BENCHMARK(cameraFrameToLiveView)->DenseRange(0, std::size(sources) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same and the paint of the screen it causes.
void cameraFrameOnScreen(benchmark::State& state)
{
    cameraFrame(state, true);
}
BENCHMARK(cameraFrameOnScreen)->DenseRange(0, std::size(sources) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}
