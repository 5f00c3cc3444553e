// Frames of the home screen at the phone's 720x1280: a full paint, the frames
// of a carousel slide and of a card turn (each a frame tick and its paint), and
// the frames between animations, which should paint nothing. Each frame is also
// given as a multiple of copying one frame (x_floor, FrameFloor.h).
#include "BenchApp.h"
#include "FrameFloor.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/homescreen/MomentView.h"

#include <benchmark/benchmark.h>

namespace {

// The real app, its home screen arrived and at rest.
class HomeBenchApp : public BenchApp {
public:
    HomeBenchApp()
    {
        // Splash, slide in, the first turn over and back: the screen is at rest.
        wait(7000);
        renderer.render(shell.stage(), image);
    }

    HomeScreen& home() const { return dynamic_cast<HomeScreen&>(*topScreen()); }
    void swipe(double dx)
    {
        const double y = 80;
        const double from = dx < 0 ? 700 : 20;
        shell.stage().pointerPress({ from, y });
        shell.stage().pointerRelease({ from + dx, y });
    }
};

// The paints run on a pool thread while the app thread waits: times are wall-clock.

// Everything painted again, as after the screen changed size.
void BM_HomeFullFrame(benchmark::State& state)
{
    HomeBenchApp app;
    for (auto _ : state) {
        app.renderer.render(app.shell.stage(), app.image);
        benchmark::DoNotOptimize(app.image.constBits());
    }
    frame_floor::reportRatio(state);
}
BENCHMARK(BM_HomeFullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames while a page slides in: swipes go on to the next page and back again.
void BM_HomeSlideFrame(benchmark::State& state)
{
    HomeBenchApp app;
    double direction = -1;
    for (auto _ : state) {
        if (!app.home().isSwipping()) {
            state.PauseTiming();
            if (app.home().assetIndex() == 4 || (app.home().assetIndex() == 0 && direction > 0))
                direction = -direction;
            app.swipe(300 * direction);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(app.frame());
    }
    frame_floor::reportRatio(state);
}
BENCHMARK(BM_HomeSlideFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames while the card turns over or back (not while it rests on either face),
// the faces drawn from their pictures, or (FromShapes) painted from their shapes.
void flipFrames(benchmark::State& state, bool fromPictures)
{
    HomeBenchApp app;
    const auto view = app.home().currentAsset();
    view->flipBubble(); // the card is on the view only while it turns or rests on its back
    std::shared_ptr<stage::DisplayObject> front, back;
    for (const auto& child : view->children())
        if (child->className() == QLatin1String("MomentViewBubbles")) {
            front = std::static_pointer_cast<stage::Container>(child)->childByName(u"front");
            back = std::static_pointer_cast<stage::Container>(child)->childByName(u"back");
        }
    front->setCacheAsBitmap(fromPictures);
    back->setCacheAsBitmap(fromPictures);
    const auto turning = [&] { return (front->rotationY() > 0 && front->rotationY() < 90) || (back->rotationY() > -90 && back->rotationY() < 0); };
    for (auto _ : state) {
        if (!turning()) {
            state.PauseTiming();
            if (view->bubble()->parent())
                view->flipBubble();
            while (!turning())
                app.frame();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(app.frame());
    }
    frame_floor::reportRatio(state);
}

void BM_HomeFlipFrame(benchmark::State& state)
{
    flipFrames(state, true);
}
BENCHMARK(BM_HomeFlipFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HomeFlipFrameFromShapes(benchmark::State& state)
{
    flipFrames(state, false);
}
BENCHMARK(BM_HomeFlipFrameFromShapes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the screen at rest between animations: painted counts those that drew anything.
void BM_HomeIdleFrame(benchmark::State& state)
{
    HomeBenchApp app;
    int painted = 0;
    for (auto _ : state)
        painted += app.frame();
    state.counters["painted"] = painted;
}
BENCHMARK(BM_HomeIdleFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
