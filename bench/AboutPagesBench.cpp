// A frame of scrolling each of the two long drawn pages at the phone's 720x1280:
// the about page painted from its vectors and text, the brand's page copied
// from the picture it was drawn into once.
#include "BenchApp.h"

#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/aboutscreen/DrawnPageScreen.h"

#include <benchmark/benchmark.h>

namespace {

// A frame of the page moving as a fling's glide moves it.
void scrollFrames(benchmark::State& state, const QString& id)
{
    BenchApp app;
    app.wait(3000);
    ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(id));
    EventController::getInstance().dispatchEvent(next);
    app.wait(600);
    app.frame();
    auto& scroller = *dynamic_cast<DrawnPageScreen&>(*app.topScreen()).scroller();
    for (auto _ : state)
        benchmark::DoNotOptimize(app.scrollFrame(scroller));
}

void BM_AboutPageScrollFrame(benchmark::State& state)
{
    scrollFrames(state, DataModel::ABOUT_SCREEN);
}
BENCHMARK(BM_AboutPageScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LearnAboutNurtolaPageScrollFrame(benchmark::State& state)
{
    scrollFrames(state, DataModel::LEARN_ABOUT_NURTOLA_SCREEN);
}
BENCHMARK(BM_LearnAboutNurtolaPageScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}
