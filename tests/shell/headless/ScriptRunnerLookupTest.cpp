/*
 * Runs the tap-name and tap-text commands of the headless script runner against small scenes and
 * checks which object gets the tap and at which stage point. A test builds its scene through
 * ScriptFixture, subscribes a TapSpy to the stage and then runs a script, so the spy has to exist
 * before the run. The scenes pit several candidates against each other: hidden, clipped, masked or
 * covered ones, and texts that match only in part. Where nothing qualifies, the exit code and the
 * error line are checked instead.
 */
#include "ScriptFixture.h"

#include "stage/events/PointerEvent.h"
#include "stage/text/TextField.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

// Where the last tap landed on the stage.
struct TapSpy {
    // The handler captures this, so a TapSpy must stay where it was built for as long as it is
    // subscribed.
    explicit TapSpy(Stage& stage)
        : sub(stage.on<PointerEvent>(Events::Tap, [this](PointerEvent& e) {
            where = e.stagePosition();
            target = dynamic_cast<DisplayObject*>(e.target());
        }))
    {
    }
    // No box in these tests is centred here, so this value means that no tap has arrived yet.
    QPointF where { -1, -1 };
    DisplayObject* target = nullptr;
    // Declared last, so where and target are initialised before the handler can run and outlive
    // the subscription on destruction.
    Subscription sub;
};

// Two boxes share the name "ok". The holder joins the stage after lower, so upper, inside it, is
// the top-most of the two.
struct Scene {
    explicit Scene(ScriptFixture& f)
    {
        lower = ScriptFixture::box(f.stage(), QStringLiteral("ok"), { 0, 0, 50, 50 });
        holder = f.stage().addChild(std::make_shared<Sprite>());
        upper = ScriptFixture::box(*holder, QStringLiteral("ok"), { 100, 100, 50, 40 });
    }
    std::shared_ptr<Sprite> lower, holder, upper;
};

} // namespace

TEST(ScriptRunnerTapName, TapsTheCentreOfTheTopMostObjectOfThatName)
{
    ScriptFixture f;
    Scene scene(f);
    TapSpy spy(f.stage());
    ASSERT_EQ(f.run("tap-name ok").exitCode, 0);
    // The centre of upper: 100 + 50 / 2 = 125 and 100 + 40 / 2 = 120.
    EXPECT_EQ(spy.where, QPointF(125, 120));
    EXPECT_EQ(spy.target, scene.upper.get());
}

// One way to take upper off the screen while lower stays visible; how also becomes the name of the
// test.
struct HideCase {
    const char* how;
    std::function<void(Scene&, Stage&)> hide;
};

class ScriptRunnerTapNameSkips : public testing::TestWithParam<HideCase> { };

TEST_P(ScriptRunnerTapNameSkips, AnObjectThatIsNotOnScreen)
{
    ScriptFixture f;
    Scene scene(f);
    GetParam().hide(scene, f.stage());
    TapSpy spy(f.stage());
    ASSERT_EQ(f.run("tap-name ok").exitCode, 0);
    // With upper out of the running, the tap has to fall through to the centre of lower, 0 + 50 /
    // 2 on both axes.
    EXPECT_EQ(spy.where, QPointF(25, 25));
    EXPECT_EQ(spy.target, scene.lower.get());
}

// Some cases hide upper itself, others only its holder, so the lookup has to consider ancestors
// too. The 90 by 90 scroll window ends before upper begins at 100. In the last case upper serves
// as the mask of another box and so is no longer drawn as an object of its own.
INSTANTIATE_TEST_SUITE_P(Hidden, ScriptRunnerTapNameSkips,
    testing::Values(
        HideCase { "invisible", [](Scene& s, Stage&) { s.upper->setVisible(false); } },
        HideCase { "parent invisible", [](Scene& s, Stage&) { s.holder->setVisible(false); } },
        HideCase { "parent transparent", [](Scene& s, Stage&) { s.holder->setAlpha(0); } },
        HideCase { "off the stage", [](Scene& s, Stage& stage) { stage.removeChild(s.holder.get()); } },
        HideCase { "scrolled out of its window", [](Scene& s, Stage&) { s.holder->setScrollRect(QRectF(0, 0, 90, 90)); } },
        HideCase { "beside the screen", [](Scene& s, Stage&) { s.upper->setX(300); } },
        HideCase { "a mask", [](Scene& s, Stage& stage) {
            ScriptFixture::box(stage, QStringLiteral("masked"), { 0, 100, 10, 10 })->setMask(s.upper);
        } }),
    [](const testing::TestParamInfo<HideCase>& info) {
        std::string name = info.param.how;
        // GoogleTest allows only letters, digits and underscores here, so "parent invisible"
        // becomes "parent_invisible".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(ScriptRunnerTapName, TapsTheMiddleOfWhatIsVisibleOfAClippedObject)
{
    ScriptFixture f;
    auto list = f.stage().addChild(std::make_shared<Sprite>());
    list->setPosition(20, 30);
    // The window starts at content row 40, which therefore appears at the top of the list, stage y
    // 30.
    list->setScrollRect(QRectF(0, 40, 100, 60));
    ScriptFixture::box(*list, QStringLiteral("row"), { 0, 80, 100, 50 });
    ScriptFixture::box(f.stage(), QStringLiteral("edge"), { -60, 150, 100, 40 });
    auto photo = ScriptFixture::box(f.stage(), QStringLiteral("photo"), { 120, 0, 80, 80 });
    photo->setMask(ScriptFixture::box(f.stage(), QStringLiteral("window"), { 160, 40, 100, 100 }));
    TapSpy spy(f.stage());

    // The row spans window rows 80..130; the window shows 40..100, so 80..100 shows (stage y 70..90).
    ASSERT_EQ(f.run("tap-name row").exitCode, 0);
    EXPECT_EQ(spy.where, QPointF(70, 80));
    ASSERT_EQ(f.run("tap-name edge").exitCode, 0);
    // The box spans x -60..40, but only 0..40 is on the stage, hence 20; its height is uncut,
    // 150..190, hence 170.
    EXPECT_EQ(spy.where, QPointF(20, 170));
    // Only the masked part of the photo shows: 160..200 by 40..80.
    ASSERT_EQ(f.run("tap-name photo").exitCode, 0);
    EXPECT_EQ(spy.where, QPointF(180, 60));
}

TEST(ScriptRunnerTapName, NamesContainingSpacesAndHashesAreWholeNames)
{
    ScriptFixture f;
    ScriptFixture::box(f.stage(), QStringLiteral("item #2 big"), { 0, 0, 20, 20 });
    TapSpy spy(f.stage());
    // Fails although an object with exactly this name is on screen: a hash after a space does not
    // reach the name, while one inside a word, as below, does.
    ASSERT_EQ(f.run("tap-name item #2 big").exitCode, 1);
    ScriptFixture::box(f.stage(), QStringLiteral("item#2 big"), { 40, 0, 20, 20 });
    ASSERT_EQ(f.run("tap-name item#2 big").exitCode, 0);
    EXPECT_EQ(spy.where, QPointF(50, 10));
}

TEST(ScriptRunnerTapName, NoSuchObjectIsAnError)
{
    ScriptFixture f;
    Scene scene(f);
    scene.lower->setVisible(false);
    scene.upper->setVisible(false);
    // The wait puts the failing command on the second line, which shows that errors count script
    // lines from 1.
    const auto result = f.run("wait 10\ntap-name ok\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, QStringLiteral("line 2: no object named 'ok' is on screen"));
}

namespace {

// Auto-sizing fits the bounds to the text, so their centre is a point on the words.
std::shared_ptr<TextField> field(Container& parent, const QString& text, QPointF at)
{
    auto f = parent.addChild(std::make_shared<TextField>());
    f->setAutoSize(AutoSize::Left);
    f->setText(text);
    f->setPosition(at.x(), at.y());
    return f;
}

} // namespace

TEST(ScriptRunnerTapText, TapsTheTopMostVisibleFieldShowingTheText)
{
    ScriptFixture f;
    auto first = field(f.stage(), QStringLiteral("Save"), { 10, 10 });
    // Matches "Save" because surrounding spaces are ignored. The field above it in the stacking
    // order, "Save all", must not match, since the whole text counts.
    auto second = field(f.stage(), QStringLiteral("  Save "), { 10, 100 });
    field(f.stage(), QStringLiteral("Save all"), { 10, 150 });
    TapSpy spy(f.stage());

    ASSERT_EQ(f.run("tap-text Save").exitCode, 0);
    EXPECT_EQ(spy.target, second.get());
    EXPECT_EQ(spy.where, second->getBounds(nullptr).center());

    second->setAlpha(0);
    ASSERT_EQ(f.run("tap-text Save").exitCode, 0);
    EXPECT_EQ(spy.target, first.get());

    // "Saved" merely starts with the wanted text, and second is still transparent, so no candidate
    // is left.
    first->setText(QStringLiteral("Saved"));
    const auto result = f.run("tap-text Save");
    EXPECT_EQ(result.error, QStringLiteral("line 1: no text field showing 'Save' is on screen"));
}

TEST(ScriptRunnerTapText, FindsMarkedUpTextByItsPlainText)
{
    ScriptFixture f;
    auto styled = f.stage().addChild(std::make_shared<TextField>());
    styled->setAutoSize(AutoSize::Left);
    styled->setHtmlText(QStringLiteral("<b>Play</b> &amp; learn"));
    TapSpy spy(f.stage());
    // The script gives the text as a reader sees it, with the tags gone and the entity turned into
    // a plain ampersand.
    ASSERT_EQ(f.run("tap-text Play & learn").exitCode, 0);
    EXPECT_EQ(spy.target, styled.get());
}
