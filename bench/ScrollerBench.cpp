/*
 * Measures what a frame of scrolling costs in a draggable list of 200 text entries, and how often
 * such a container redraws when its size changes several times within a frame. The two scrolling
 * benchmarks build a ScrollingList, whose argument picks the layer that keeps a picture, then move
 * the list and call frame(), which advances a manual clock and paints if the stage is dirty. They
 * read the layout and paint totals before the loop, so set-up work stays out of the counters. The
 * size benchmark paints nothing: it advances the loop and counts calls of updateDisplayList.
 */
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Stage.h"
#include "stage/render/Renderer.h"
#include "stage/text/StyleSheet.h"
#include "stage/text/TextField.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Which layer keeps a drawn picture while the list scrolls.
enum class Caching { None = 0, Entries = 1, ContentLayer = 2 };

const char* cachingName(Caching caching)
{
    switch (caching) {
    case Caching::None:
        return "no cached pictures";
    case Caching::Entries:
        return "each entry cached";
    case Caching::ContentLayer:
        return "content layer cached";
    }
    // Reached only by a value outside the enum, which the cast from a benchmark argument could
    // produce.
    return "";
}

std::shared_ptr<stage::StyleSheet> listStyles()
{
    auto sheet = std::make_shared<stage::StyleSheet>();
    stage::Style title;
    title.fontFamily = QStringLiteral("Arial");
    title.fontSize = 37.5;
    title.color = QStringLiteral("#005691");
    title.fontWeight = QStringLiteral("bold");
    sheet->setStyle(QStringLiteral(".title"), title);
    stage::Style body;
    body.fontFamily = QStringLiteral("Arial");
    body.fontSize = 27;
    body.color = QStringLiteral("#666666");
    body.leading = 4;
    sheet->setStyle(QStringLiteral(".body"), body);
    stage::Style accent;
    accent.color = QStringLiteral("#86B240");
    accent.fontWeight = QStringLiteral("bold");
    sheet->setStyle(QStringLiteral(".accent"), accent);
    return sheet;
}

// The x of 20 and the width of 680 leave a margin of 20 on both sides of the 720-wide screen. The
// index counts from 0 and the title from 1.
std::shared_ptr<stage::TextField> entry(int index, const std::shared_ptr<stage::StyleSheet>& sheet)
{
    auto field = std::make_shared<stage::TextField>();
    field->setStyleSheet(sheet);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setWidth(680);
    field->setAutoSize(stage::AutoSize::Left);
    field->setX(20);
    field->setHtmlText(QStringLiteral("<p class='title'>Activity %1: Peekaboo in the garden</p>"
                                      "<p class='body'>Sit your baby on your lap facing the flowers and hide your face behind "
                                      "a soft cloth. <span class='accent'>Say her name</span> as you show your face again, and "
                                      "watch her follow your voice. Three or four rounds are plenty for a little one.</p>")
                           .arg(index + 1));
    return field;
}

// A 720x1280 screen filled by a list of 200 styled, several-line text entries.
struct ScrollingList {
    explicit ScrollingList(Caching caching)
        : loop(clock, 60)
        , screen(std::make_shared<stage::Stage>(loop, QSize(720, 1280)))
        , view(std::make_shared<DraggableVerticalContainer>(
              DraggableVerticalContainer::Settings { .verticalGap = 1, .backgroundOpacity = 0 }))
    {
        const auto sheet = listStyles();
        screen->addChild(view);
        view->setWidth(720);
        view->setHeight(1280);
        for (int i = 0; i < 200; ++i) {
            auto field = entry(i, sheet);
            // At most one layer is cached: the entries here or the content layer below. With
            // Caching::None both calls pass false.
            field->setCacheAsBitmap(caching == Caching::Entries);
            fields.push_back(field);
            view->addItem(field);
        }
        view->itemContainer()->setCacheAsBitmap(caching == Caching::ContentLayer);
        // Refreshed once after all the entries are in, then run for one frame, so the list is laid
        // out and painted before a benchmark reads its totals or its maxScroll.
        view->refreshView(true);
        frame();
    }

    void frame()
    {
        // Advances the clock by one frame's time, so the loop does its work for the frame first
        // and the paint then shows the result. The other order would show each step a frame late.
        loop.advance(1000 / loop.frameRate());
        renderer.renderIfDirty(*screen, image);
    }

    // A running total over all the entries; the benchmarks use the difference between two
    // readings.
    std::uint64_t layouts() const
    {
        std::uint64_t total = 0;
        for (const auto& field : fields)
            total += field->layoutCount();
        return total;
    }

    // Members are built in this order, which the constructor relies on: the loop takes the clock
    // and the stage takes the loop. They are destroyed in reverse, so the clock and the loop
    // outlive the stage and the view.
    stage::ManualClock clock;
    stage::RunLoop loop;
    std::shared_ptr<stage::Stage> screen;
    std::shared_ptr<DraggableVerticalContainer> view;
    std::vector<std::shared_ptr<stage::TextField>> fields;
    stage::Renderer renderer;
    QImage image;
};

void reportScroll(benchmark::State& state, ScrollingList& list, std::uint64_t layoutsBefore, std::uint64_t paintsBefore)
{
    state.SetLabel(cachingName(static_cast<Caching>(state.range(0))));
    // A total for the whole run, while the paints below are divided by the iterations: 500 paints
    // in 500 iterations show as 1.
    state.counters["relayouts"] = static_cast<double>(list.layouts() - layoutsBefore);
    state.counters["paints/frame"]
        = benchmark::Counter(static_cast<double>(list.renderer.paintCount() - paintsBefore), benchmark::Counter::kAvgIterations);
}

// One frame of a finger dragging through the middle of the list: pointer move, drag step, paint.
void dragFrame(benchmark::State& state)
{
    ScrollingList list(static_cast<Caching>(state.range(0)));
    // Starting halfway leaves room to drag both ways without running into an end of the list.
    list.view->setScrollY(list.view->maxScroll() / 2);
    list.screen->pointerPress(QPointF(360, 640));
    list.screen->pointerMove(QPointF(360, 600));
    // The press, a move of 40 pixels and this frame come before the totals are read, so the loop
    // measures a drag that has already begun.
    list.frame();
    const std::uint64_t layoutsBefore = list.layouts();
    const std::uint64_t paintsBefore = list.renderer.paintCount();
    int step = 0;
    // The sine is steepest where it crosses zero, with 300 * 0.063 = 18.9 pixels a step, and a
    // full swing takes about 100 frames. The finger stays between y 340 and 940, well inside the
    // screen.
    for (auto _ : state) {
        // Up and down over 600 pixels, at most 19 pixels a frame.
        list.screen->pointerMove(QPointF(360, 640 + 300 * std::sin(++step * 0.063)));
        list.frame();
    }
    reportScroll(state, list, layoutsBefore, paintsBefore);
}
BENCHMARK(dragFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One frame of a glide: the eased step and the paint. A new glide starts when one arrives.
void glideFrame(benchmark::State& state)
{
    ScrollingList list(static_cast<Caching>(state.range(0)));
    const std::uint64_t layoutsBefore = list.layouts();
    const std::uint64_t paintsBefore = list.renderer.paintCount();
    bool down = true;
    for (auto _ : state) {
        // True on the first pass too, so the first glide starts inside the loop. Glides alternate
        // between the end of the list and its top, so there is always a distance to cover.
        if (!list.view->isTweening()) {
            list.view->tweenScrollYTo(down ? list.view->maxScroll() : 0);
            down = !down;
        }
        list.frame();
    }
    reportScroll(state, list, layoutsBefore, paintsBefore);
}
BENCHMARK(glideFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A container that counts its redraws.
class CountingContainer : public DraggableVerticalContainer {
public:
    int redraws = 0;

protected:
    void updateDisplayList(double width, double height) override
    {
        // Counts the call and then lets the base class do its real work, so the measured time
        // includes the redraw itself.
        ++redraws;
        DraggableVerticalContainer::updateDisplayList(width, height);
    }
};

// N size changes within one frame, then the frame that serves them.
void sizeChangesInOneFrame(benchmark::State& state)
{
    stage::ManualClock clock;
    stage::RunLoop loop(clock, 60);
    auto screen = std::make_shared<stage::Stage>(loop, QSize(720, 1280));
    auto view = std::make_shared<CountingContainer>();
    screen->addChild(view);
    // Serves the work caused by adding the view before the count is read, so that first redraw
    // isn't charged to the loop.
    loop.advance(1000.0 / 60);
    const int changes = static_cast<int>(state.range(0));
    const int redrawsBefore = view->redraws;
    int frame = 0;
    for (auto _ : state) {
        // Every frame ends at a size other than the last frame's.
        const double base = (++frame % 2) * 100;
        // The last change decides the size the frame ends with. With 10 changes the width ends at
        // 709 in one frame and 609 in the next, and with 1 change at 700 and then 600.
        for (int i = 0; i < changes; ++i) {
            view->setWidth(600 + base + i % 10);
            view->setHeight(1100 + base + i % 10);
        }
        loop.advance(1000.0 / 60);
    }
    // An average for each iteration: a value of 1 at 100 changes means that they were all served
    // by a single redraw.
    state.counters["redraws/frame"] = benchmark::Counter(view->redraws - redrawsBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(sizeChangesInOneFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
