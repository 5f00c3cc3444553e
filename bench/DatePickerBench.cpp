// Opening the birthday's day picker (31 rows) and a scroll frame of it, at 720x1280.
#include "app/Main.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/settings/DropDownMenuCarousel.h"
#include "app/view/settings/SettingsScreen.h"
#include "shell/headless/HeadlessShell.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/render/Renderer.h"

#include <QDir>
#include <QImage>
#include <benchmark/benchmark.h>
#include <sstream>

namespace {
// A headless 720x1280 shell with the art folder and the scale set, but no Main on its stage, so
// that a picker is the only thing added to it.
struct PickerBench {
    PickerBench()
        : shell(options(), handOffs)
    {
        stage::AssetLibrary::setArtFolder(QDir(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS)).filePath(QStringLiteral("art")));
        Main::appScale = 1.5;
        Main::deviceSize = QRectF(0, 0, 720, 1280);
    }
    static headless::HeadlessOptions options()
    {
        headless::HeadlessOptions o;
        o.size = QSize(720, 1280);
        return o;
    }
    // Puts a new picker with the day rows on the stage at full opacity. The stage holds it too, so
    // dropping the returned pointer does not take it off.
    std::shared_ptr<DropDownMenuCarousel> open()
    {
        auto picker = shell.stage().addChild(std::make_shared<DropDownMenuCarousel>());
        picker->init(SettingsScreen::dayList(), QStringLiteral("Day"));
        picker->setAlpha(1);
        return picker;
    }
    // Declared before the shell because the shell's constructor is given this stream: it must be
    // built first and destroyed last.
    std::ostringstream handOffs;
    headless::HeadlessShell shell;
    stage::Renderer renderer;
    QImage frame;
};

// From the tap on the date part to the picker's first painted frame.
void BM_DatePickerOpenAndPaint(benchmark::State& state)
{
    PickerBench bench;
    for (auto _ : state) {
        auto picker = bench.open();
        bench.renderer.render(bench.shell.stage(), bench.frame);
        // Taking the picker down is not timed, but it has to happen, or pickers would pile up on
        // the stage and later paints would cover more of them.
        state.PauseTiming();
        picker->dispose();
        bench.shell.stage().removeChild(picker.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DatePickerOpenAndPaint)->Unit(benchmark::kMillisecond);

// One frame of the day list scrolling under a finger.
void BM_DatePickerScrollFrame(benchmark::State& state)
{
    PickerBench bench;
    auto picker = bench.open();
    // The first full paint is done before the loop, so that only scroll frames are timed.
    bench.renderer.render(bench.shell.stage(), bench.frame);
    const double maxScroll = picker->list()->maxScroll();
    double y = 0;
    for (auto _ : state) {
        // Moves 7 pixels a frame and jumps back to the top rather than pass the end: with a
        // maximum of 100, 98 is followed by 0.
        y = y + 7 > maxScroll ? 0 : y + 7;
        picker->list()->setScrollY(y);
        bench.renderer.renderIfDirty(bench.shell.stage(), bench.frame);
    }
}
BENCHMARK(BM_DatePickerScrollFrame)->Unit(benchmark::kMillisecond);
}
