/*
 * Draws small scenes and compares pixels of the frame with what the geometry predicts: placement,
 * alpha, masks, scroll windows, shadows, the perspective turn, repainting on change, failures and
 * the white backdrop. A scene is built on the fixture's stage, or on a stage of its own where one
 * test compares several settings. A change to the scene shows in pixel() and isWhite() only after
 * the next render. Blended colours are compared within a tolerance, since their channels are
 * rounded.
 */
#include "RenderFixture.h"

#include "stage/display/Sprite.h"

#include <QPainter>
#include <functional>

using namespace stage;

namespace {

constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kBlue = 0xFF0000FFu;

// One way to place the rectangle, with pixels that must be red afterwards and pixels that must
// stay white. The place function gets a shape that is already on the stage, so it may also give it
// another parent.
struct PlacementCase {
    const char* name;
    std::function<void(DisplayObject&)> place;
    std::vector<QPoint> inside;
    std::vector<QPoint> outside;
};

// GoogleTest finds this by the type of its argument and prints the name in failure messages;
// without it the case would appear as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

class Placement : public RenderFixture, public ::testing::WithParamInterface<PlacementCase> { };

} // namespace

// A 20x10 rectangle at its origin, moved by each case.
TEST_P(Placement, RectangleLandsWhereItsTransformPutsIt)
{
    const PlacementCase& c = GetParam();
    auto shape = stage.addChild(rect(0, 0, 20, 10, 0xFF0000));
    c.place(*shape);
    render();
    for (QPoint p : c.inside)
        EXPECT_EQ(pixel(p.x(), p.y()), kRed) << c.name << " at " << p.x() << "," << p.y();
    for (QPoint p : c.outside)
        EXPECT_TRUE(isWhite(p.x(), p.y())) << c.name << " at " << p.x() << "," << p.y();
}

// The points follow from the 20x10 size. Turned by 90 degrees about (50,20), a local point (x,y)
// lands at (50 - y, 20 + x), so the shape covers 40..50 by 20..40. Scaled by 2 from (10,10), it
// covers 10..50 by 10..30.
INSTANTIATE_TEST_SUITE_P(Renderer, Placement,
    ::testing::Values(
        PlacementCase { "translated", [](DisplayObject& o) { o.setPosition(30, 40); }, { { 31, 41 }, { 48, 48 } }, { { 28, 45 }, { 52, 45 }, { 35, 52 }, { 5, 5 } } },
        // Clockwise: the long side turns downwards, left of the origin.
        PlacementCase { "rotated", [](DisplayObject& o) { o.setPosition(50, 20); o.setRotation(90); }, { { 45, 30 }, { 41, 38 } }, { { 55, 25 }, { 60, 22 }, { 45, 45 } } },
        PlacementCase { "scaled", [](DisplayObject& o) { o.setPosition(10, 10); o.setScale(2); }, { { 45, 25 }, { 12, 28 } }, { { 55, 25 }, { 20, 35 } } },
        PlacementCase { "inside a moved parent", [](DisplayObject& o) {
                           auto parent = std::make_shared<Sprite>();
                           parent->setPosition(60, 60);
                           parent->setScaleY(3);
                           // Puts the new parent where the shape was and moves the shape into it.
                           // With the parent's offset and its threefold height the rectangle
                           // covers 60..80 by 60..90.
                           o.parent()->addChild(parent)->addChild(o.sharedFromThis());
                       },
            { { 61, 61 }, { 78, 88 } }, { { 58, 70 }, { 70, 92 }, { 5, 5 } } }),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a test's name, so the spaces
        // are replaced.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(RenderFixture, HalfAlphaOverWhiteGivesTheMidColour)
{
    // Black at 0.5 over white leaves 255 * 0.5 = 127.5 in each channel, hence 128 with some room
    // for rounding.
    stage.addChild(rect(0, 0, 50, 50, 0x000000))->setAlpha(0.5);
    render();
    EXPECT_TRUE(near(pixel(25, 25), qRgb(128, 128, 128), 2)) << std::hex << pixel(25, 25);
}

// The runtime multiplies alpha down to each object instead of compositing groups:
// two overlapping children of a half-transparent parent darken their overlap.
TEST_F(RenderFixture, AlphaIsMultipliedPerObjectNotPerGroup)
{
    auto parent = stage.addChild(std::make_shared<Sprite>());
    parent->setAlpha(0.5);
    parent->addChild(rect(0, 0, 60, 40, 0x000000));
    auto top = parent->addChild(rect(30, 0, 60, 40, 0x000000));
    // The child's own 0.5 times the parent's 0.5 gives 0.25, which leaves 255 * 0.75 = 191 over
    // white. In the overlap that factor applies to the 128 already there, giving 96; a group drawn
    // opaque first and then faded would give 128.
    top->setAlpha(0.5);
    render();
    EXPECT_TRUE(near(pixel(10, 20), qRgb(128, 128, 128), 2)) << std::hex << pixel(10, 20);
    EXPECT_TRUE(near(pixel(80, 20), qRgb(191, 191, 191), 2)) << std::hex << pixel(80, 20);
    // Overlap: 0.5 then 0.25 over it.
    EXPECT_TRUE(near(pixel(45, 20), qRgb(96, 96, 96), 2)) << std::hex << pixel(45, 20);
}

TEST_F(RenderFixture, HiddenTransparentAndMaskObjectsAreNotDrawn)
{
    stage.addChild(rect(0, 0, 20, 20, 0xFF0000))->setVisible(false);
    stage.addChild(rect(30, 0, 20, 20, 0xFF0000))->setAlpha(0);
    // The mask and the object it masks do not overlap, so nothing of the masked square is left
    // either, and red at the mask's place could come only from the mask being drawn itself.
    auto mask = stage.addChild(rect(60, 0, 20, 20, 0xFF0000));
    stage.addChild(rect(60, 60, 20, 20, 0x00FF00))->setMask(mask);
    render();
    EXPECT_TRUE(isWhite(10, 10));
    EXPECT_TRUE(isWhite(40, 10));
    EXPECT_TRUE(isWhite(70, 10));
}

namespace {

// The mask comes from a function so that each test gets an object of its own, which it can add to
// its own stage.
struct MaskCase {
    const char* name;
    std::function<std::shared_ptr<DisplayObject>()> make;
};

void PrintTo(const MaskCase& c, std::ostream* out)
{
    *out << c.name;
}

class Masking : public RenderFixture, public ::testing::WithParamInterface<MaskCase> { };

// The circle touches the sides of the square 20..60 at their middles, so the points shared by all
// cases fit it as well as the rectangles.
std::shared_ptr<DisplayObject> circleMask()
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x0000FF);
    shape->graphics().drawCircle(40, 40, 20);
    shape->graphics().endFill();
    return shape;
}

} // namespace

// Each mask covers the 40x40 square at (20,20) (or the circle in it); the masked
// red square is 100x100 and the mask itself, drawn blue, never shows.
TEST_P(Masking, PixelsOutsideTheMaskStayBackground)
{
    auto masked = stage.addChild(rect(0, 0, 100, 100, 0xFF0000));
    auto mask = stage.addChild(GetParam().make());
    masked->setMask(mask);
    render();
    // The mask with alpha 0.99 lets about 255 * 0.01 = 2.6 of the white through in green and blue,
    // so the colour cannot be compared exactly.
    EXPECT_TRUE(near(pixel(40, 40), kRed, 4)) << GetParam().name;
    EXPECT_TRUE(near(pixel(25, 40), kRed, 4)) << GetParam().name;
    for (QPoint p : { QPoint(10, 10), QPoint(70, 40), QPoint(40, 70), QPoint(90, 90) })
        EXPECT_TRUE(isWhite(p.x(), p.y())) << GetParam().name << " at " << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(Renderer, Masking,
    ::testing::Values(MaskCase { "rectangle", [] { return rect(20, 20, 40, 40, 0x0000FF); } },
        MaskCase { "circle", circleMask },
        MaskCase { "half_transparent_fill", [] { return rect(20, 20, 40, 40, 0x0000FF, 0.99); } },
        MaskCase { "moved_sprite", [] {
                      // The rectangle sits at its sprite's origin and reaches (20,20) only through
                      // the sprite's position, so the mask's own transform has to count.
                      auto sprite = std::make_shared<Sprite>();
                      sprite->setPosition(20, 20);
                      sprite->addChild(rect(0, 0, 40, 40, 0x0000FF));
                      return std::static_pointer_cast<DisplayObject>(sprite);
                  } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, CircleMaskCutsTheCorners)
{
    auto masked = stage.addChild(rect(0, 0, 100, 100, 0xFF0000));
    masked->setMask(stage.addChild(circleMask()));
    render();
    EXPECT_EQ(pixel(40, 40), kRed);
    // The point is 16 away from the centre on both axes, 22.6 in all, so it is outside the radius
    // of 20 though inside the circle's bounding square.
    EXPECT_TRUE(isWhite(24, 24));
    EXPECT_TRUE(isWhite(56, 56));
}

TEST_F(RenderFixture, MaskAlphaScalesWhatItShows)
{
    auto masked = stage.addChild(rect(0, 0, 100, 100, 0x000000));
    // The mask's alpha counts but its colour does not: black shown at one half over white is a
    // neutral 128, with no blue in it.
    masked->setMask(stage.addChild(rect(20, 20, 40, 40, 0x0000FF, 0.5)));
    render();
    EXPECT_TRUE(near(pixel(40, 40), qRgb(128, 128, 128), 2)) << std::hex << pixel(40, 40);
    EXPECT_TRUE(isWhite(70, 70));
}

TEST_F(RenderFixture, MaskFollowsItsOwnPlaceInTheTree)
{
    auto holder = stage.addChild(std::make_shared<Sprite>());
    holder->setPosition(50, 0);
    auto masked = holder->addChild(rect(0, 0, 60, 60, 0xFF0000));
    auto mask = stage.addChild(rect(0, 0, 20, 20, 0x0000FF));
    // On the stage the masked square covers 50..110 by 0..60 and the mask 60..80 by 10..30. Were
    // the mask placed relative to the holder, it would start at x = 110 and show nothing of the
    // square.
    mask->setPosition(60, 10);
    masked->setMask(mask);
    render();
    EXPECT_EQ(pixel(70, 20), kRed);
    EXPECT_TRUE(isWhite(55, 5));
    EXPECT_TRUE(isWhite(90, 40));
    // Only the mask moves, to 80..100, and the visible part of the square has to move with it.
    mask->setX(80);
    render();
    EXPECT_TRUE(isWhite(70, 20));
    EXPECT_EQ(pixel(90, 20), kRed);
}

// Content 200x200: blue with a red square at (100,100)-(120,120); the window
// (90,90,50,50) shows it at the container's position (10,10).
TEST_F(RenderFixture, ScrollRectClipsAndOffsets)
{
    auto content = stage.addChild(std::make_shared<Sprite>());
    content->addChild(rect(0, 0, 200, 200, 0x0000FF));
    content->addChild(rect(100, 100, 20, 20, 0xFF0000));
    content->setPosition(10, 10);
    // A content point p shows at p - (90,90) + (10,10), so the red square starting at 100 appears
    // at 20..40 and the window itself covers 10..60. Beyond 60 the blue goes on in the content but
    // is clipped.
    content->setScrollRect(QRectF(90, 90, 50, 50));
    render();
    EXPECT_EQ(pixel(25, 25), kRed);
    EXPECT_EQ(pixel(15, 15), kBlue);
    EXPECT_EQ(pixel(55, 55), kBlue);
    EXPECT_TRUE(isWhite(65, 30));
    EXPECT_TRUE(isWhite(30, 65));
    EXPECT_TRUE(isWhite(5, 5));
}

namespace {

// An angle in degrees, a pixel that the shadow must reach and one on the other side of the square
// that it must leave white.
struct ShadowCase {
    double angle;
    QPoint shadowed;
    QPoint opposite;
};

void PrintTo(const ShadowCase& c, std::ostream* out)
{
    *out << "angle " << c.angle;
}

class Shadow : public RenderFixture, public ::testing::WithParamInterface<ShadowCase> { };

} // namespace

// A green 20x20 square at (50,50) with a sharp black shadow 10 px away.
TEST_P(Shadow, DarkensPixelsOffsetByDistanceAndAngleOnly)
{
    auto square = stage.addChild(rect(50, 50, 20, 20, 0x00FF00));
    DropShadowFilter filter;
    filter.distance = 10;
    filter.angle = GetParam().angle;
    // The blur is kept small so that the shadow's edges stay close to where distance and angle put
    // them.
    filter.blurX = filter.blurY = 2;
    filter.alpha = 0.8;
    square->setFilters({ filter });
    render();
    const QPoint s = GetParam().shadowed, o = GetParam().opposite;
    EXPECT_LT(qRed(pixel(s.x(), s.y())), 128) << "angle " << GetParam().angle;
    EXPECT_TRUE(isWhite(o.x(), o.y())) << "angle " << GetParam().angle;
    // The object is drawn over its shadow.
    EXPECT_EQ(pixel(60, 60), 0xFF00FF00u);
}

// Angles run clockwise from the right, so 90 points down. At 45 degrees the 10 pixels split into
// about 7 on each axis: the shadow covers 57..77 both ways and contains (72,72), which is just
// outside the square.
INSTANTIATE_TEST_SUITE_P(Renderer, Shadow,
    ::testing::Values(ShadowCase { 0, { 75, 60 }, { 45, 60 } }, ShadowCase { 90, { 60, 75 }, { 60, 45 } },
        ShadowCase { 45, { 72, 72 }, { 47, 47 } }, ShadowCase { 180, { 45, 60 }, { 75, 60 } }));

TEST_F(RenderFixture, ShadowIsBlurredAndTinted)
{
    auto square = stage.addChild(rect(40, 40, 30, 30, 0xFFFFFF));
    DropShadowFilter filter;
    // With no distance the shadow lies right behind the square, so what shows of it is the blur
    // beyond the edges.
    filter.distance = 0;
    filter.color = 0xFF0000;
    filter.blurX = filter.blurY = 8;
    filter.quality = 2;
    square->setFilters({ filter });
    render();
    // Fading out from the edge, in the shadow's colour.
    const QRgb close = pixel(71, 55), far = pixel(76, 55);
    // The square ends at x = 70. Red over white leaves the red channel full and lowers the green,
    // the more so the nearer the edge, so green measures the shadow's strength.
    EXPECT_LT(qGreen(close), qGreen(far));
    EXPECT_LT(qGreen(far), 255);
    EXPECT_EQ(qRed(close), 255);
    EXPECT_TRUE(isWhite(90, 55));
}

// A square centred on the vertical axis, turned 60 degrees: projected, its width
// halves and its two vertical edges differ in height (the near one is taller).
TEST_F(RenderFixture, RotationYIsAPerspectiveTurn)
{
    // The turned card needs more room than the fixture's stage has; its axis is put in the middle
    // of the larger one.
    stage.setFullScreenSize(QSize(480, 400));
    auto card = stage.addChild(std::make_shared<Sprite>());
    card->addChild(rect(-50, -50, 100, 100, 0xFF0000));
    card->setPosition(240, 200);
    card->setRotationY(60);
    render();

    // Walks the pixels that at() yields and returns the first and last index with low green, or -1
    // for both if there is none. Gaps between the two are not noticed, which is enough for a card
    // without holes.
    auto redRun = [&](auto at, int from, int to) {
        int first = -1, last = -1;
        for (int i = from; i < to; ++i)
            if (qGreen(at(i)) < 128) {
                if (first < 0)
                    first = i;
                last = i;
            }
        return std::pair { first, last };
    };
    const auto [left, right] = redRun([&](int x) { return pixel(x, 200); }, 0, 480);
    // Without perspective the width would be 100 * cos 60 = 50 pixels; the bounds leave room for
    // the near half growing and the far half shrinking.
    const int width = right - left + 1;
    EXPECT_GT(width, 42);
    EXPECT_LT(width, 58);
    auto columnHeight = [&](int x) {
        const auto [top, bottom] = redRun([&](int y) { return pixel(x, y); }, 0, 400);
        return bottom - top + 1;
    };
    // Measures two pixels inside each edge, away from the partly covered columns of the slanted
    // outline.
    const int leftHeight = columnHeight(left + 2), rightHeight = columnHeight(right - 2);
    EXPECT_GT(rightHeight, leftHeight + 10) << leftHeight << " vs " << rightHeight;
    EXPECT_GT(rightHeight, 100);
    EXPECT_LT(leftHeight, 100);
}

TEST_F(RenderFixture, RenderIfDirtyDrawsNothingOnACleanStage)
{
    stage.addChild(rect(0, 0, 20, 20, 0xFF0000));
    EXPECT_TRUE(renderer.renderIfDirty(stage, frame));
    EXPECT_EQ(renderer.paintCount(), 1u);
    // A mark the renderer knows nothing about: it survives as long as the frame is not touched,
    // and is gone once the frame is painted again.
    frame.setPixel(100, 100, kBlue);
    EXPECT_FALSE(renderer.renderIfDirty(stage, frame));
    EXPECT_EQ(renderer.paintCount(), 1u);
    EXPECT_EQ(pixel(100, 100), kBlue);

    // Moving a child is enough to make the stage due for painting. The next frame covers the whole
    // image, including the marked pixel far from the child.
    stage.childAt(0)->setX(5);
    EXPECT_TRUE(renderer.renderIfDirty(stage, frame));
    EXPECT_EQ(renderer.paintCount(), 2u);
    EXPECT_TRUE(isWhite(100, 100));
}

TEST_F(RenderFixture, RenderIfDirtyPaintsIntoAnImageOfTheWrongSize)
{
    // Leaves the stage with nothing to redraw, so the paint that follows can be due only to the
    // image's size.
    renderer.render(stage, frame);
    QImage other(10, 10, QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(renderer.renderIfDirty(stage, other));
    EXPECT_EQ(other.size(), stage.fullScreenSize());
}

namespace {

// How dark (255 - red) the shadow of a 30x30 square at (40,40) is, at a pixel
// offset from its right edge, under the filter settings given.
int shadowDarkness(double alpha, double strength, int quality, int offset)
{
    // Each call has its own stage and renderer, so no picture or frame carries over from one
    // setting to the next.
    RenderFixtureScene scene;
    // The square is white on a white stage, so any darkness found comes from the shadow.
    auto square = scene.stage.addChild(rect(40, 40, 30, 30, 0xFFFFFF));
    DropShadowFilter filter;
    filter.distance = 0;
    filter.alpha = alpha;
    filter.strength = strength;
    filter.quality = quality;
    filter.blurX = filter.blurY = 6;
    square->setFilters({ filter });
    return 255 - qRed(scene.render().pixel(70 + offset, 55));
}

} // namespace

TEST(RendererShadow, StrengthAndAlphaDarkenQualitySpreads)
{
    // A weak alpha leaves room to double the shadow before it saturates. The check that the base
    // is above 10 keeps the doubling from passing trivially with no shadow, as 2 * 0 is 0.
    const int base = shadowDarkness(0.25, 1, 1, 1);
    EXPECT_GT(base, 10);
    EXPECT_NEAR(shadowDarkness(0.25, 2, 1, 1), 2 * base, 3);
    EXPECT_NEAR(shadowDarkness(0.5, 1, 1, 1), 2 * base, 3);
    // One box pass stops at its radius; three reach further.
    EXPECT_EQ(shadowDarkness(1, 1, 1, 5), 0);
    EXPECT_GT(shadowDarkness(1, 1, 3, 5), 0);
}

// The shadow falls the filter's way on the screen, whatever the object's turn.
TEST_F(RenderFixture, ShadowDirectionIgnoresTheObjectsRotation)
{
    // Centred on its origin, the square looks the same after a quarter turn, covering 50..70 both
    // ways. If the shadow turned along with the object it would fall below, at (60,76), instead of
    // to the right, at (76,60).
    auto square = stage.addChild(rect(-10, -10, 20, 20, 0x00FF00));
    square->setPosition(60, 60);
    square->setRotation(90);
    DropShadowFilter filter;
    filter.distance = 10;
    filter.angle = 0;
    filter.blurX = filter.blurY = 2;
    square->setFilters({ filter });
    render();
    EXPECT_LT(qRed(pixel(76, 60)), 128);
    EXPECT_TRUE(isWhite(60, 76));
    EXPECT_TRUE(isWhite(44, 60));
}

namespace {

// Stands for content that fails in the middle of a frame. Its bounds lie on the stage, so the
// renderer has something to paint.
class FailingPaint : public DisplayObject {
public:
    QRectF contentBounds() const override { return { 0, 0, 10, 10 }; }
    void paintContent(QPainter&) const override { throw std::runtime_error("broken art"); }
};

} // namespace

// The paint runs on a pool thread; what goes wrong there still reaches the caller.
TEST_F(RenderFixture, FailureWhilePaintingReachesTheCaller)
{
    stage.addChild(std::make_shared<FailingPaint>());
    EXPECT_THROW(render(), std::runtime_error);
}

namespace {
// A stage drawn over a frame left red from before: wherever nothing opaque covers it,
// the stage shows white, whether or not an opaque picture spares the fill.
struct Backdrop {
    const char* name;
    std::function<void(Stage&)> build;
    QPoint white; // a pixel that shows the stage's white (-1: none)
    QPoint covered; // a pixel that shows the picture
};

class Backdrops : public RenderFixture, public ::testing::WithParamInterface<Backdrop> { };

// A cached sprite whose picture is one solid colour. The rectangle starts at the sprite's origin
// and the position is set on the sprite, so a case moves the picture, not the content inside it.
std::shared_ptr<Sprite> opaqueCover(double x, double y, double w, double h)
{
    auto cover = std::make_shared<Sprite>();
    cover->addChild(rect(0, 0, w, h, 0x3366CC));
    cover->setPosition(x, y);
    cover->setCacheAsBitmap(true);
    return cover;
}
} // namespace

TEST_P(Backdrops, WhiteShowsWhereNoOpaquePictureCoversTheFrame)
{
    const Backdrop& c = GetParam();
    c.build(stage);
    for (int pass = 0; pass < 2; ++pass) { // building the pictures, then reusing them
        // The frame already has the stage's size, so the renderer can paint over it as it stands;
        // red that is left afterwards marks pixels that got neither the white fill nor a picture.
        frame = QImage(stage.fullScreenSize(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::red);
        render();
        int red = 0;
        // Counts over the whole frame, since a strip left out could be a single row or column that
        // sampled points would miss.
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                red += qRed(pixel(x, y)) > 200 && qGreen(pixel(x, y)) < 100;
        EXPECT_EQ(red, 0) << c.name << " pass " << pass;
        if (c.white.x() >= 0) {
            EXPECT_TRUE(isWhite(c.white.x(), c.white.y())) << c.name;
        }
        if (c.covered.x() >= 0) {
            EXPECT_TRUE(near(pixel(c.covered.x(), c.covered.y()), 0xFF3366CC)) << c.name;
        }
    }
}

// The cover that is 118 high ends with row 117, so row 117 shows the picture and row 119 must be
// white. The two cases that cover the frame have no white pixel to look for and rely on the count
// of red ones.
INSTANTIATE_TEST_SUITE_P(Cases, Backdrops,
    ::testing::Values(Backdrop { "nothing", [](Stage&) {}, { 60, 60 }, { -1, -1 } },
        Backdrop { "covering", [](Stage& s) { s.addChild(opaqueCover(-10, -10, 140, 140)); }, { -1, -1 }, { 0, 0 } },
        Backdrop { "exactly covering", [](Stage& s) { s.addChild(opaqueCover(0, 0, 120, 120)); }, { -1, -1 }, { 119, 119 } },
        Backdrop { "short of an edge", [](Stage& s) { s.addChild(opaqueCover(0, 0, 120, 118)); }, { 60, 119 }, { 60, 117 } },
        Backdrop { "at a fraction", [](Stage& s) { s.addChild(opaqueCover(0.4, 0.4, 120, 120)); }, { -1, -1 }, { 60, 60 } },
        Backdrop { "faded",
            [](Stage& s) { s.addChild(opaqueCover(-10, -10, 140, 140))->setAlpha(0.5); }, { -1, -1 }, { -1, -1 } },
        Backdrop { "with a hole",
            [](Stage& s) {
                // The solid rectangle is replaced by two nested ones in a single fill, where the
                // inner one cuts a hole. The hole is at 70..90 in the cover, which sits at -10, so
                // on the stage it spans 60..80 and (75,75) lies in it.
                auto cover = opaqueCover(-10, -10, 140, 140);
                auto ring = std::make_shared<Shape>();
                ring->graphics().beginFill(0x3366CC);
                ring->graphics().drawRect(0, 0, 140, 140);
                ring->graphics().drawRect(70, 70, 20, 20);
                ring->graphics().endFill();
                cover->removeChildAt(0);
                cover->addChild(ring);
                s.addChild(cover);
            },
            { 75, 75 }, { 20, 20 } },
        Backdrop { "in a window",
            [](Stage& s) {
                auto window = s.addChild(std::make_shared<Sprite>());
                // The cover would reach x = 130, but the window clips it at 100. The picture's own
                // size therefore does not tell what is covered, and (110,60) has to be white.
                window->setScrollRect(QRectF(0, 0, 100, 120));
                window->addChild(opaqueCover(-10, -10, 140, 140));
            },
            { 110, 60 }, { 50, 60 } }),
    [](const ::testing::TestParamInfo<Backdrop>& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });
