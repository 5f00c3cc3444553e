// Opening an activity's description at the phone's 720x1280, as a tap on a
// list entry does it: the request, the screen's build and the first frame's
// paint (the screen has just begun to slide in). And the screen built and
// painted whole, as it stands once it has arrived. Going back between
// openings is not timed.
#include "BenchApp.h"
#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/activity/ActivityDescriptionScreen.h"

#include <QVariantMap>
#include <benchmark/benchmark.h>

namespace {

// The real app with the shipped catalogue, on the play-time list.
class DescriptionBenchApp : public BenchApp {
public:
    DescriptionBenchApp()
    {
        wait(3000);
        send(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_LIST, QVariantMap { { QStringLiteral("momentType"), QStringLiteral("play time") } }));
        wait(600);
        activity = DataModel::configurationData->activities.front();
        renderer.render(shell.stage(), image);
    }

    static void send(const QString& type, std::any data = {})
    {
        ViewEvent e(type, std::move(data));
        EventController::getInstance().dispatchEvent(e);
    }
    bool showsDescription() const { return dynamic_cast<ActivityDescriptionScreen*>(topScreen()) != nullptr; }

    std::shared_ptr<ActivityData> activity;
};

// The paints run on a pool thread while the app thread waits: times are wall-clock.
void BM_OpenActivityDescription(benchmark::State& state)
{
    DescriptionBenchApp app;
    for (auto _ : state) {
        app.activity->sessionId = DataModel::newSessionId();
        DescriptionBenchApp::send(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_DESCRIPTION, app.activity));
        benchmark::DoNotOptimize(app.frame());

        state.PauseTiming();
        if (!app.showsDescription())
            state.SkipWithError("the description did not open");
        app.wait(600);
        DescriptionBenchApp::send(ViewEvent::SHOW_PREVIOUS_SCREEN);
        app.wait(600);
        app.renderer.render(app.shell.stage(), app.image);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenActivityDescription)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worst first frame: the screen built over the list at its resting place and painted in full.
void BM_BuildActivityDescriptionAndPaintItWhole(benchmark::State& state)
{
    DescriptionBenchApp app;
    for (auto _ : state) {
        auto screen = std::make_shared<ActivityDescriptionScreen>(app.activity);
        app.shell.stage().addChild(screen);
        app.renderer.render(app.shell.stage(), app.image);
        benchmark::DoNotOptimize(app.image.constBits());

        state.PauseTiming();
        app.shell.stage().removeChild(screen.get());
        screen->dispose();
        screen.reset();
        app.wait(BenchApp::kFrameMs);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildActivityDescriptionAndPaintItWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
