// Opening an activity's description at the phone's 720x1280, as a tap on a
// list entry does it: the request, the screen's build and the first frame's
// paint (the screen has just begun to slide in). And the screen built and
// painted whole, as it stands once it has arrived. Going back between
// openings is not timed.
#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/activity/ActivityDescriptionScreen.h"
#include "shell/headless/HeadlessShell.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/platform/Platform.h"
#include "stage/render/Renderer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <benchmark/benchmark.h>
#include <sstream>

namespace {

constexpr double kFrameMs = 1000.0 / 60;

// The real app with a saved profile and the shipped catalogue, on the play-time list.
class DescriptionBenchApp {
public:
    DescriptionBenchApp()
        : shell(options(m_storage.path()), m_handOffs)
    {
        QFile profile(QDir(m_storage.path()).filePath(DataModel::APPLICATION_DATA_FILE_PATH));
        profile.open(QIODevice::WriteOnly);
        profile.write("<App-data><firstRun>false</firstRun><totalUses>2</totalUses><parentName>Sam</parentName>"
                      "<babyName>Mia</babyName><babyGender>female</babyGender><birthday>1762000000000</birthday>"
                      "<alreadyRated>true</alreadyRated><noThanksCounter>0</noThanksCounter><dayCountStartDate/>"
                      "<tapInCount/><completedActivities/></App-data>");
        profile.close();
        stage::Platform::setInstallFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS));
        stage::Platform::setStorageFolder(m_storage.path());
        stage::AssetLibrary::setArtFolder(QDir(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS)).filePath(QStringLiteral("art")));
        DataModel::reset();
        main = std::make_shared<Main>();
        shell.stage().addChild(main);
        wait(3000);
        send(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_LIST, QVariantMap { { QStringLiteral("momentType"), QStringLiteral("play time") } }));
        wait(600);
        activity = DataModel::configurationData->activities.front();
        renderer.render(shell.stage(), image);
    }
    ~DescriptionBenchApp()
    {
        shell.stage().removeChild(main.get());
        main.reset();
        stage::Platform::reset();
    }

    void wait(double ms) { shell.runLoop().advance(ms); }
    static void send(const QString& type, std::any data = {})
    {
        ViewEvent e(type, std::move(data));
        EventController::getInstance().dispatchEvent(e);
    }
    bool showsDescription() const
    {
        return dynamic_cast<ActivityDescriptionScreen*>(main->viewController()->screenQueue().back().get()) != nullptr;
    }

private:
    static headless::HeadlessOptions options(const QString& storage)
    {
        headless::HeadlessOptions o;
        o.size = QSize(720, 1280);
        o.storageDir = storage;
        o.now = QDateTime(QDate(2026, 12, 23), QTime(9, 30));
        return o;
    }

    QTemporaryDir m_storage;
    std::ostringstream m_handOffs;

public:
    headless::HeadlessShell shell;
    std::shared_ptr<Main> main;
    std::shared_ptr<ActivityData> activity;
    stage::Renderer renderer;
    QImage image;
};

// The paints run on a pool thread while the app thread waits: times are wall-clock.
void BM_OpenActivityDescription(benchmark::State& state)
{
    DescriptionBenchApp app;
    for (auto _ : state) {
        app.activity->sessionId = DataModel::newSessionId();
        DescriptionBenchApp::send(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_DESCRIPTION, app.activity));
        app.wait(kFrameMs);
        benchmark::DoNotOptimize(app.renderer.renderIfDirty(app.shell.stage(), app.image));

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
        app.wait(kFrameMs);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildActivityDescriptionAndPaintItWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
