// Start-up with a large catalogue and a long memory list, and the user data
// file's load and save as the memory list grows.
#include "app/Main.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/view/ScreenBase.h"
#include "shell/headless/HeadlessShell.h"
#include "stage/display/Stage.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/platform/Platform.h"
#include "CatalogueFile.h"
#include "UserDataFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sstream>

namespace {
// Start-up to the first drawn frame: catalogue, user data, style sheet, root view, splash, paint.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    const int memories = static_cast<int>(state.range(0));
    QTemporaryDir install;
    // The art as installed, family folders included.
    const QDir art(QString(BUMBLEKIN_SOURCE_ASSETS) + "/art");
    // The installed art is copied once, before the loop, and shared by all the iterations.
    for (QDirIterator it(art.path(), { "*.svg" }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = art.relativeFilePath(it.next());
        // QFile::copy creates no folders, so the file's family folder has to be made first. For
        // one that already exists mkpath simply succeeds.
        QDir(install.path()).mkpath("art/" + QFileInfo(file).path());
        QFile::copy(art.filePath(file), install.path() + "/art/" + file);
    }
    writeCatalogue(install.path(), 1000);
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each iteration, so what the app writes during one start isn't there for
        // the next to read.
        QTemporaryDir storage;
        writeUserData(storage.path(), memories);
        headless::HeadlessOptions options;
        options.size = QSize(720, 1280);
        options.storageDir = storage.path();
        // A fixed time keeps the start the same on whatever day the benchmark is run.
        options.now = QDateTime(QDate(2026, 12, 23), QTime(9, 0));
        std::ostringstream out;
        auto shell = std::make_unique<headless::HeadlessShell>(options, out);
        stage::Platform::setInstallFolder(install.path());
        stage::Platform::setStorageFolder(storage.path());
        stage::AssetLibrary::setArtFolder(install.path() + "/art");
        // The folders and the model are static state that outlives an iteration. They are set
        // again here, before Main is created, so each start begins without the previous one's
        // model.
        DataModel::reset();
        state.ResumeTiming();

        auto main = std::make_shared<Main>();
        shell->stage().addChild(main);
        benchmark::DoNotOptimize(shell->frame());

        state.PauseTiming();
        // Main is taken off the stage and released before the shell, because the stage belongs to
        // the shell and goes with it.
        shell->stage().removeChild(main.get());
        main.reset();
        shell.reset();
        state.ResumeTiming();
    }
    state.counters["memories"] = memories;
}
BENCHMARK(BM_StartupToFirstFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);

// Holds a user data file in a temporary folder that QTemporaryDir deletes on destruction, so the
// fixture has to live as long as the data read from it is reloaded or saved.
class UserDataFixture {
public:
    explicit UserDataFixture(int memories)
    {
        stage::Platform::setStorageFolder(storage.path());
        writeUserData(storage.path(), memories);
    }
    QTemporaryDir storage;
    stage::ManualClock clock { 1.78e12 };
    stage::RunLoop loop { clock };
};

void BM_UserDataLoad(benchmark::State& state)
{
    UserDataFixture fixture(static_cast<int>(state.range(0)));
    ApplicationData data;
    ScreenBase memoriesScreen; // a screen's reload: the file is not rewritten
    for (auto _ : state)
        data.load(&memoriesScreen);
    // The number of memories is the N that the linear fit asked for below is made against, from
    // the runs at 500 and 5000.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UserDataLoad)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The load of a start: the file read, this use counted and written back atomically, the memories parsed.
void BM_UserDataLoadCountingAUse(benchmark::State& state)
{
    UserDataFixture fixture(static_cast<int>(state.range(0)));
    ApplicationData data;
    // Each pass reads the file that the pass before it wrote back, so reading and writing are
    // measured together.
    for (auto _ : state)
        data.load();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UserDataLoadCountingAUse)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SaveSettings(benchmark::State& state)
{
    UserDataFixture fixture(static_cast<int>(state.range(0)));
    ApplicationData data;
    ScreenBase memoriesScreen;
    // The saves work on data that has been loaded once, outside the timing. Passing a screen
    // leaves the file as the fixture wrote it.
    data.load(&memoriesScreen);
    for (auto _ : state)
        if (!data.saveSettings("Ann", "Leo", "male", "5", 14, 2026))
            state.SkipWithError("the profile was not saved");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveSettings)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}
