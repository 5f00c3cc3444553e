// Frames of the home screen at the phone's 720x1280: a full paint, the frames
// of a carousel slide and of a card turn (each a frame tick and its paint), and
// the frames between animations, which should paint nothing.
#include "app/Main.h"
#include "app/control/ViewController.h"
#include "app/model/DataModel.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/homescreen/MomentView.h"
#include "shell/headless/HeadlessShell.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/platform/Platform.h"
#include "stage/render/Renderer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sstream>

namespace {

constexpr double kFrameMs = 1000.0 / 60;

// The real app with a saved profile, its home screen arrived and at rest.
class HomeBenchApp {
public:
    HomeBenchApp()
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
        // Splash, slide in, the first turn over and back: the screen is at rest.
        wait(7000);
        renderer.render(shell.stage(), image);
    }
    ~HomeBenchApp()
    {
        shell.stage().removeChild(main.get());
        main.reset();
        stage::Platform::reset();
    }

    HomeScreen& home() const { return dynamic_cast<HomeScreen&>(*main->viewController()->screenQueue().back()); }
    void wait(double ms) { shell.runLoop().advance(ms); }
    // One frame tick and the paint it causes, as the device shell does it.
    bool frame()
    {
        wait(kFrameMs);
        return renderer.renderIfDirty(shell.stage(), image);
    }
    void swipe(double dx)
    {
        const double y = 80;
        const double from = dx < 0 ? 700 : 20;
        shell.stage().pointerPress({ from, y });
        shell.stage().pointerRelease({ from + dx, y });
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
    stage::Renderer renderer;
    QImage image;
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
}
BENCHMARK(BM_HomeSlideFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames while the card turns over or back (not while it rests on either face).
void BM_HomeFlipFrame(benchmark::State& state)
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
}
BENCHMARK(BM_HomeFlipFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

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
