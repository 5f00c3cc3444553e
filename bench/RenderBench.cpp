// Frame times of the renderer at the phone's 720x1280, each also given as a
// multiple of the floor: copying one such frame (x_floor).

#include "FrameFloor.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/display/RenderCache.h"
#include "stage/display/Shape.h"
#include "stage/display/Sprite.h"
#include "stage/display/Stage.h"
#include "stage/render/Renderer.h"
#include "stage/text/StyleSheet.h"
#include "stage/text/TextField.h"

#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

using namespace stage;

namespace {

using frame_floor::FrameCopy;
using frame_floor::kFrameBytes;
using frame_floor::kScreen;

// With BUMBLEKIN_BENCH_SHOTS=DIR, the first frame of each scene is written there to look at.
void saveShot(const QImage& frame, const QString& name)
{
    // With the variable unset or empty, nothing is written. The folder has to exist already, since
    // QImage::save creates none.
    const QString folder = qEnvironmentVariable("BUMBLEKIN_BENCH_SHOTS");
    if (!folder.isEmpty())
        frame.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QTransform box(double w, double h, double rotation = 0, double x = 0, double y = 0)
{
    return Graphics::gradientBox(w, h, rotation, x, y);
}

// The gradient box and the rectangle are both laid out from the shape's own 0,0, so the gradient
// spans the tile exactly and the position alone decides where the tile lands.
std::shared_ptr<Shape> roundTile(double x, double y, double w, double h, std::uint32_t from, std::uint32_t to)
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginGradientFill(GradientType::Radial, { from, to }, { 1, 1 }, { 0, 255 }, box(w, h, 0, 0, 0));
    shape->graphics().drawRoundRect(0, 0, w, h, 24);
    shape->graphics().endFill();
    shape->setPosition(x, y);
    return shape;
}

// The circle is drawn around the shape's own origin, so x and y are its centre, not its top left
// corner. Callers that want a white outline pass a width, such as 2 for the discs on the tiles and
// 6 for the bubble.
std::shared_ptr<Shape> disc(double x, double y, double radius, std::uint32_t rgb, double lineWidth = -1)
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().lineStyle(lineWidth, 0xFFFFFF);
    shape->graphics().beginFill(rgb);
    shape->graphics().drawCircle(0, 0, radius);
    shape->graphics().endFill();
    shape->setPosition(x, y);
    return shape;
}

// The sheet is built on the first call and kept in a static, so the text fields share one object.
// It is handed out as const because a change made for one field would reach the others.
std::shared_ptr<const StyleSheet> styles()
{
    static const auto sheet = [] {
        auto s = std::make_shared<StyleSheet>();
        Style title;
        title.fontFamily = QStringLiteral("Arial");
        title.fontSize = 14;
        title.color = QStringLiteral("#005691");
        title.fontWeight = QStringLiteral("bold");
        s->setStyle(QStringLiteral(".title"), title);
        Style body;
        body.fontFamily = QStringLiteral("Arial");
        body.fontSize = 10;
        body.color = QStringLiteral("#58595b");
        s->setStyle(QStringLiteral(".body"), body);
        Style accent;
        // Family and size stay unset here: the markup uses this class on a span inside a .body
        // paragraph, which has both.
        accent.color = QStringLiteral("#86B240");
        accent.fontWeight = QStringLiteral("bold");
        s->setStyle(QStringLiteral(".accent"), accent);
        return s;
    }();
    return sheet;
}

// The style sheet, the wrapping and the width are in place before the markup is set, so the text
// is given to a field that already knows how to lay it out. No height is passed, as auto-sizing is
// on.
std::shared_ptr<TextField> styledText(double x, double y, double width, const QString& markup)
{
    auto field = std::make_shared<TextField>();
    field->setStyleSheet(styles());
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setWidth(width);
    field->setAutoSize(AutoSize::Left);
    field->setHtmlText(markup);
    field->setPosition(x, y);
    return field;
}

// A representative screen (in the manner of the home screen), drawn at the 480-wide design size and scaled
// to the screen: gradient background, tiles, a cached bubble, a masked strip and
// a button with a shadow, and ten styled text fields.
struct HomeScene {
    // The order of these members matters: the loop is built on the clock and the stage on the
    // loop, so each has to be declared after the one it refers to. Nothing here advances the
    // clock, so frames differ by what a benchmark changes and not by time.
    ManualClock clock;
    RunLoop loop { clock };
    Stage stage { loop, kScreen };
    Renderer renderer;
    QImage frame;
    // Handles for the benchmarks to change, chosen by where they sit: one directly on the root,
    // one inside the cached bubble and one inside the button with the shadow. Moving each makes a
    // different part of the renderer work.
    std::shared_ptr<Shape> touched;
    std::shared_ptr<Shape> insideCached;
    std::shared_ptr<Shape> insideShadowed;
    std::shared_ptr<Sprite> bubble;

    HomeScene()
    {
        auto root = stage.addChild(std::make_shared<Sprite>());
        // 720 / 480 gives 1.5, so the 854 design units of height become 1281 pixels and the
        // background covers the whole 1280.
        root->setScale(kScreen.width() / 480.0);

        auto background = root->addChild(std::make_shared<Shape>());
        // The quarter turn, in radians, makes the gradient run from top to bottom instead of left
        // to right.
        background->graphics().beginGradientFill(GradientType::Linear, { 0xDBF5FB, 0xFFFFFF }, { 1, 1 }, { 0, 255 }, box(480, 854, M_PI / 2));
        background->graphics().drawRect(0, 0, 480, 854);
        background->graphics().endFill();

        auto header = root->addChild(std::make_shared<Shape>());
        header->graphics().beginFill(0x005691);
        // The rectangle reaches from -20 to 500 across and starts above the screen, so its sides
        // and top edge are out of sight and its lower edge is at y 70.
        header->graphics().drawRoundRect(-20, -20, 520, 90, 40);
        header->graphics().endFill();

        // 15 tiles of two shapes: 30 vector shapes.
        const std::uint32_t palette[] = { 0x00A1E2, 0xA5C54C, 0x86B240, 0xB5EAF7, 0x005691 };
        for (int i = 0; i < 15; ++i) {
            // Three columns 150 apart and rows 75 apart; i / 3 is an integer division. Tile 7 is
            // in column 1 and row 2, at x 170 and y 480.
            const double x = 20 + (i % 3) * 150, y = 330 + (i / 3) * 75;
            root->addChild(roundTile(x, y, 140, 66, palette[i % 5], 0xFFFFFF));
            // The disc's colour is two places further on in the palette than the tile's, so the
            // two never start from the same colour.
            root->addChild(disc(x + 36, y + 33, 26, palette[(i + 2) % 5], 2));
        }

        // The moment bubble: many shapes, drawn once.
        bubble = root->addChild(std::make_shared<Sprite>());
        // The bubble's children are placed around its own origin, so this point is its centre, and
        // a later rotationY turns it about its middle.
        bubble->setPosition(240, 190);
        bubble->addChild(disc(0, 0, 110, 0x00A1E2, 6));
        for (int petal = 0; petal < 10; ++petal) {
            // Ten petals, 36 degrees apart. Their centres are 80 from the middle and their radius
            // is 18, so they reach 98 and stay inside the disc of radius 110. Petal 5 is at half a
            // turn, x -80.
            const double a = petal * M_PI / 5;
            bubble->addChild(disc(80 * std::cos(a), 80 * std::sin(a), 18, palette[petal % 5]));
        }
        insideCached = bubble->addChild(disc(0, 0, 40, 0xFFFFFF));
        bubble->setCacheAsBitmap(true);

        // A strip of cards under a rounded window.
        auto strip = root->addChild(std::make_shared<Sprite>());
        // The cards take 120 each, so the strip is 710 wide behind a window of 440. Three cards
        // show whole and the fourth in part, while the last two lie wholly outside the window.
        for (int card = 0; card < 6; ++card)
            strip->addChild(roundTile(card * 120, 0, 110, 60, palette[card % 5], 0xDBF5FB));
        // This is the window's own top left corner, 20 and 720. Strip and window are both children
        // of the root, so their coordinates can be compared directly.
        strip->setPosition(20, 780 - 60);
        auto window = root->addChild(std::make_shared<Shape>());
        window->graphics().beginFill(0x000000);
        window->graphics().drawRoundRect(20, 720, 440, 60, 30);
        window->graphics().endFill();
        strip->setMask(window);

        auto button = root->addChild(std::make_shared<Sprite>());
        button->graphics().beginFill(0xA5C54C);
        button->graphics().drawRoundRect(0, 0, 160, 50, 50);
        button->graphics().endFill();
        insideShadowed = button->addChild(disc(25, 25, 15, 0xFFFFFF));
        button->setPosition(300, 100);
        DropShadowFilter shadow;
        shadow.distance = 3;
        shadow.alpha = 0.4;
        shadow.blurX = shadow.blurY = 8;
        shadow.quality = 2;
        button->setFilters({ shadow });

        const QString moments[] = { QStringLiteral("Play time"), QStringLiteral("Fresh air"), QStringLiteral("Bath time"),
            QStringLiteral("Quiet time") };
        for (int i = 0; i < 10; ++i) {
            // The same grid as the tiles, so the ten texts lie on the first ten of them. A disc
            // ends near x + 63 with its outline, and the text runs from x + 66 to x + 138, inside
            // the tile's 140.
            const double x = 20 + (i % 3) * 150, y = 330 + (i / 3) * 75;
            root->addChild(styledText(x + 66, y + 8, 72,
                QStringLiteral("<p class=\"title\">%1</p><p class=\"body\">%2 activities, <span class=\"accent\">new</span></p>")
                    .arg(moments[i % 4])
                    .arg(3 + i)));
        }

        // Added last, so it is on top. It lies between the header and the tiles and left of the
        // bubble, with nothing but the background beneath it.
        touched = root->addChild(disc(40, 100, 12, 0xFF8800));
        // Painting here keeps the cost of the first frame, with its pictures and text layouts, out
        // of the measured loops, which then start from a stage already painted.
        renderer.render(stage, frame);
        saveShot(frame, QStringLiteral("scene"));
    }

    // Switches x between 40 and 41, so each call is a real change and the object never drifts
    // away. The shapes inside the bubble and the button start at 0 and 25; their first touch takes
    // them to 40.
    void touch(std::shared_ptr<Shape>& object) { object->setX(object->x() == 40 ? 41 : 40); }
};

// The floor: copying one frame's bytes.
void BM_FrameCopyFloor(benchmark::State& state)
{
    FrameCopy copy;
    for (auto _ : state)
        copy.run();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the dot on the root moves, so the bubble and the button keep what was drawn for them. This
// is the figure to compare with the benchmark below, where they change too.
void BM_SceneFrame(benchmark::State& state)
{
    HomeScene scene;
    for (auto _ : state) {
        scene.touch(scene.touched);
        // The touch before it has changed x, so a frame that paints nothing would make the
        // measured time meaningless; the run is reported as an error instead.
        if (!scene.renderer.renderIfDirty(scene.stage, scene.frame))
            state.SkipWithError("a touched stage was not painted");
    }
    frame_floor::reportRatio(state);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame when the cached bubble and the shadowed button change inside too.
void BM_SceneFrameRedrawingPictures(benchmark::State& state)
{
    HomeScene scene;
    for (auto _ : state) {
        scene.touch(scene.touched);
        scene.touch(scene.insideCached);
        scene.touch(scene.insideShadowed);
        scene.renderer.renderIfDirty(scene.stage, scene.frame);
    }
    frame_floor::reportRatio(state);
}
BENCHMARK(BM_SceneFrameRedrawingPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame while the bubble turns about the vertical axis, a step each frame:
// drawn from its picture (TurnedPicture), or (0) painted from its shapes.
void BM_SceneFrameTurningBubble(benchmark::State& state)
{
    HomeScene scene;
    // The constructor has already painted the bubble with caching on, so for argument 0 this
    // switches it off before the loop starts.
    scene.bubble->setCacheAsBitmap(state.range(0) != 0);
    double degrees = 0;
    for (auto _ : state) {
        // The angle set below runs from -90 to 82.5 in steps of 7.5, so the turn repeats after 24
        // frames. The first frame is at -82.5.
        degrees = std::fmod(degrees + 7.5, 180);
        scene.bubble->setRotationY(degrees - 90);
        scene.renderer.renderIfDirty(scene.stage, scene.frame);
    }
    frame_floor::reportRatio(state);
}
BENCHMARK(BM_SceneFrameTurningBubble)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nothing is touched between frames, so this times the check that finds nothing to paint.
void BM_UnchangedFrame(benchmark::State& state)
{
    HomeScene scene;
    const auto before = scene.renderer.paintCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.renderer.renderIfDirty(scene.stage, scene.frame));
    // The count was read after the constructor's own paint, so 0 means that no frame of the loop
    // painted.
    state.counters["paints"] = double(scene.renderer.paintCount() - before);
    frame_floor::reportRatio(state);
}
BENCHMARK(BM_UnchangedFrame)->UseRealTime();

// 200 cached rows, 10,000 px of content, under a full-screen window that moves.
struct LongList {
    static constexpr int kRows = 200;
    static constexpr int kRowHeight = 50;
    ManualClock clock;
    RunLoop loop { clock };
    Stage stage { loop, kScreen };
    Renderer renderer;
    QImage frame;
    std::shared_ptr<Sprite> list = std::make_shared<Sprite>();

    LongList()
    {
        for (int row = 0; row < kRows; ++row) {
            auto entry = list->addChild(std::make_shared<Sprite>());
            entry->graphics().beginFill(row % 2 ? 0xFFFFFF : 0xDBF5FB);
            entry->graphics().drawRect(0, 0, 720, kRowHeight);
            entry->graphics().endFill();
            entry->graphics().beginFill(0x00A1E2);
            // The bar's width goes through seven values, from 300 to 480, so neighbouring rows
            // don't look alike.
            entry->graphics().drawRoundRect(70, 6, 300 + (row % 7) * 30, 12, 12);
            entry->graphics().endFill();
            entry->addChild(disc(35, kRowHeight / 2.0, 18, 0x86B240));
            entry->addChild(styledText(70, 22, 600,
                QStringLiteral("<p class=\"body\">Memory %1: <span class=\"accent\">bath time</span> with a rubber duck</p>").arg(row + 1)));
            entry->setY(row * kRowHeight);
        }
        stage.addChild(list);
        // The cache is on the list as a whole, not on the rows, and the scroll rectangle is the
        // window onto it. Scrolling can then move the window and leave the picture as it is.
        list->setCacheAsBitmap(true);
        list->setScrollRect(QRectF(0, 0, kScreen.width(), kScreen.height()));
        renderer.render(stage, frame);
        saveShot(frame, QStringLiteral("list"));
    }
};

void BM_ScrollCachedList(benchmark::State& state)
{
    LongList scene;
    // 200 rows of 50 are 10,000 pixels; less the screen's 1280 that leaves 8720, the furthest the
    // window can go without passing the end of the list.
    const double range = LongList::kRows * LongList::kRowHeight - kScreen.height();
    double top = 0;
    // QImage gives a new key when its contents change, so the key taken here can tell later
    // whether the picture was redrawn. The constructor's render has to come first, since that is
    // what fills the cache read here.
    const qint64 picture = scene.list->renderCache()->image.cacheKey();
    for (auto _ : state) {
        // Moves 13 pixels a frame and wraps near the end: after 8710 comes 8723, which becomes 3.
        top = std::fmod(top + 13, range);
        scene.list->setScrollRect(QRectF(0, top, kScreen.width(), kScreen.height()));
        scene.renderer.renderIfDirty(scene.stage, scene.frame);
    }
    // 0 when every frame reused the picture drawn before the loop.
    state.counters["picture_redrawn"] = scene.list->renderCache()->image.cacheKey() != picture ? 1 : 0;
    frame_floor::reportRatio(state);
}
BENCHMARK(BM_ScrollCachedList)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
