// The memories timeline with 1,000 memories (half with thumbnails, a quarter with
// a milestone) at the phone's 720x1280: from the request to the first frame with
// entries (the file read again, the thumbnails decoded off the app thread, the
// entries built, a paint), and a frame of scrolling it.
#include "BenchApp.h"

#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/memoriesscreen/MemoriesScreen.h"
#include "stage/access/AccessibleTree.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMemories = 1000;

const char* kComments[] = { "", "She laughed the whole time we played this.",
    "We did it three times before lunch and every time he kicked his legs and giggled until we all had to sit down.", "Sleepy today." };

QString writeMemories(const QString& storage)
{
    const QDir media(QDir(storage).filePath(QStringLiteral("media/activities/activity1")));
    QDir().mkpath(media.path());
    QString xml;
    for (int i = 0; i < kMemories; ++i) {
        QString thumbnail;
        if (i % 2 == 0) {
            // A thumbnail as the camera makes them at this size: 133 x 221 design pixels.
            thumbnail = media.filePath(QStringLiteral("thumbnail%1.jpg").arg(i));
            QImage picture(199, 331, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 7 % 360, 120, 220));
            picture.save(thumbnail, "JPG");
        }
        const QString milestones = i % 4 == 1 ? QStringLiteral("<milestone date=\"1\">Lifts head briefly while lying on tummy</milestone>") : QString();
        xml += QStringLiteral("<completedActivity id=\"1\" sessionId=\"%1\" date=\"%2\"><title>&lt;p class=\"activityDescHeading\"&gt;Tummy Time Hello&lt;/p&gt;</title>"
                              "<image/><thumbnail>%3</thumbnail><comment>%4</comment><video/><milestones>%5</milestones></completedActivity>\n")
                   .arg(i)
                   .arg(1766000000000LL + i * 5 * 3600000LL)
                   .arg(thumbnail, QString::fromLatin1(kComments[i % 4]), milestones);
    }
    return xml;
}

void send(const QString& type, std::any data = {})
{
    ViewEvent e(type, std::move(data));
    EventController::getInstance().dispatchEvent(e);
}

// The app on its home screen, at rest.
class MemoriesBenchApp : public BenchApp {
public:
    MemoriesBenchApp()
        : BenchApp(writeMemories)
    {
        wait(3000);
        renderer.render(shell.stage(), image);
    }
    MemoriesScreen* timeline() const { return dynamic_cast<MemoriesScreen*>(topScreen()); }
    // The menu's request; the first frame ticks then read the file, decode and build.
    void openTimeline()
    {
        send(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::MEMORIES_SCREEN));
        while (!timeline() || !timeline()->verticalScroller())
            frame();
    }
    void goHome()
    {
        send(ViewEvent::SHOW_PREVIOUS_SCREEN, ScreenEventData(DataModel::HOME_SCREEN));
        wait(600);
    }
};

// The paints run on a pool thread while the app thread waits, and the thumbnails
// are decoded on others: times are wall-clock.

// From the menu's request to the first frame that shows entries.
void BM_MemoriesOpenToFirstFrame(benchmark::State& state)
{
    MemoriesBenchApp app;
    for (auto _ : state) {
        app.openTimeline();
        state.PauseTiming();
        app.goHome();
        state.ResumeTiming();
    }
    state.counters["memories"] = kMemories;
}
BENCHMARK(BM_MemoriesOpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A frame of the column moving as a fling's glide moves it.
void BM_MemoriesScrollFrame(benchmark::State& state)
{
    MemoriesBenchApp app;
    app.openTimeline();
    app.wait(600);
    auto& scroller = *app.timeline()->verticalScroller();
    for (auto _ : state)
        benchmark::DoNotOptimize(app.scrollFrame(scroller));
}
BENCHMARK(BM_MemoriesScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The timeline as a screen reader and the keyboard see it: every entry, those
// below the window too, built again after each frame that changed something
// while the focus ring shows.
void BM_MemoriesAccessibleTree(benchmark::State& state)
{
    MemoriesBenchApp app;
    app.openTimeline();
    app.wait(600);
    std::size_t parts = 0;
    for (auto _ : state) {
        const auto tree = stage::AccessibleTree::build(app.shell.stage());
        parts = stage::AccessibleTree::flatten(tree).size();
        benchmark::DoNotOptimize(parts);
    }
    state.counters["parts"] = static_cast<double>(parts);
}
BENCHMARK(BM_MemoriesAccessibleTree)->Unit(benchmark::kMillisecond);

}
