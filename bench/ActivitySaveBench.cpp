// Saving a run on a 720-wide phone, once the "Saving Activity" window's delay
// has passed, with 5,000 memories in the user data file: the JPEG encoding of
// the photo (720x1200) and its thumbnail (199x331), the writing of the pair,
// the rewrite of the file alone (a run without a photo), and the whole save.
// `detail` 0 is the synthetic camera's photo, smooth like a soft indoor scene;
// 1 is a photo full of fine detail, which JPEG compresses least.
#include "UserDataFile.h"
#include "app/control/CameraController.h"
#include "app/model/data/ActivityPhotoStore.h"
#include "app/model/data/ApplicationData.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/display/BitmapData.h"
#include "stage/media/Cameras.h"
#include "stage/media/SyntheticCameraProvider.h"
#include "stage/platform/Platform.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
constexpr int kMemories = 5000;

// A storage folder with the memories, and the photo of a run taken as the
// camera screen takes it on a 720x1280 screen.
class RunFixture {
public:
    RunFixture()
    {
        stage::Platform::setStorageFolder(storage.path());
        writeUserData(storage.path(), kMemories);
        data.load();
        run.id = QStringLiteral("17");
        run.sessionId = QStringLiteral("987654321");
        run.title = QStringLiteral("<p class=\"activityDescHeading\">Tummy time</p>");
        CameraController& camera = CameraController::getInstance();
        camera.getVideo(CameraController::BACK_CAMERA, 720, 1280);
        loop.advance(200);
        photo = camera.takeSnapshot(720, 1200);
        thumbnail = camera.createSnapshotThumbnail(0, 199);
        camera.disposeVideo();
    }
    ~RunFixture()
    {
        CameraController::getInstance().purgeSnapshots();
        CameraController::getInstance().purgeThumbnails();
        stage::Platform::reset();
    }

    // Asks for the save and lets the timer reach its moment, but not fire.
    void requestSave(ActivitySave save)
    {
        data.saveActivityData(run, std::move(save));
        loop.advance(ApplicationData::SAVE_DELAY_MS - 1);
    }
    // Grain on every pixel, the same each run.
    void useDetailedPhoto()
    {
        QRandomGenerator grain(12345);
        for (auto* bitmap : { photo.get(), thumbnail.get() }) {
            QImage& image = bitmap->image();
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const int d = static_cast<int>(grain.bounded(48)) - 24;
                    line[x] = qRgb(std::clamp(qRed(line[x]) + d, 0, 255), std::clamp(qGreen(line[x]) - d, 0, 255), std::clamp(qBlue(line[x]) + d / 2, 0, 255));
                }
            }
        }
    }
    ActivitySave withPhoto() const { return { .comment = QStringLiteral("She loved it"), .image = photo, .thumbnail = thumbnail }; }

    QTemporaryDir storage;
    stage::ManualClock clock { 1.78e12 };
    stage::RunLoop loop { clock };
    stage::Subscription cameras = stage::Cameras::install(std::make_shared<stage::SyntheticCameraProvider>(1, loop));
    ApplicationData data;
    ActivityData run;
    std::shared_ptr<stage::BitmapData> photo;
    std::shared_ptr<stage::BitmapData> thumbnail;
};

void BM_RunPhotoEncoding(benchmark::State& state)
{
    RunFixture fixture;
    if (state.range(0))
        fixture.useDetailedPhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(ActivityPhotoStore::encode(fixture.photo->image(), fixture.thumbnail->image()));
    const auto encoded = ActivityPhotoStore::encode(fixture.photo->image(), fixture.thumbnail->image());
    state.counters["photo_kB"] = static_cast<double>(encoded->photo.size()) / 1024;
    state.counters["thumbnail_kB"] = static_cast<double>(encoded->thumbnail.size()) / 1024;
}
BENCHMARK(BM_RunPhotoEncoding)->ArgName("detail")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The two files written as one pair, each flushed to the disk.
void BM_RunPhotoPairWrite(benchmark::State& state)
{
    RunFixture fixture;
    if (state.range(0))
        fixture.useDetailedPhoto();
    const auto encoded = ActivityPhotoStore::encode(fixture.photo->image(), fixture.thumbnail->image());
    for (auto _ : state)
        if (!ActivityPhotoStore::write(fixture.run.id, fixture.run.sessionId, *encoded))
            state.SkipWithError("the photos were not written");
}
BENCHMARK(BM_RunPhotoPairWrite)->ArgName("detail")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The save fired by the timer, the window's delay left out: `photo` 0 is the
// rewrite of the user data file alone, 1 the whole save of a run with the
// camera's photo, 2 with the detailed one.
void BM_RunSaveAfterTheDelay(benchmark::State& state)
{
    RunFixture fixture;
    const bool photo = state.range(0) != 0;
    if (state.range(0) == 2)
        fixture.useDetailedPhoto();
    for (auto _ : state) {
        state.PauseTiming();
        fixture.requestSave(photo ? fixture.withPhoto() : ActivitySave { .comment = QStringLiteral("She loved it") });
        state.ResumeTiming();
        fixture.loop.advance(1);
    }
    if (fixture.data.totalCompletedActivities() != kMemories + 1)
        state.SkipWithError("the run was not saved in place");
    state.counters["memories"] = kMemories;
}
BENCHMARK(BM_RunSaveAfterTheDelay)->ArgName("photo")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}
