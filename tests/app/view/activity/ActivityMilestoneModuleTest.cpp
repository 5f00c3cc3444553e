/*
 * Drives a milestone tick box with pointer presses on a running app's stage and checks both what
 * it shows and what it tracks. The fixture starts the app first, then lays one module over its
 * stage, and the tests tap at the centre of the box's bounds. State is read from the module's own
 * flag and from the visibility of its two check box clips, while tracking is read by counting
 * lines in the app's hand-off text.
 */
#include "app/Main.h"
#include "app/view/activity/ActivityMilestoneModule.h"
#include "stage/display/Stage.h"
#include "stage/text/TextField.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {
// The running app (so that tracking is on) with a tick box laid over it at the design's scale.
class ActivityMilestoneModuleTest : public ::testing::Test {
protected:
    ActivityMilestoneModuleTest()
        : app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), QSize(720, 1280))
    {
        app.start();
        app.wait(100);
        module = std::make_shared<ActivityMilestoneModule>(QStringLiteral("Holds head up during tummy time"));
        app.shell.stage().addChild(module);
    }
    void tapBox()
    {
        // Bounds are taken against nullptr because the pointer calls need a position on the stage,
        // not inside the module.
        const QPointF centre = module->checkbox()->getBounds(nullptr).center();
        app.shell.stage().pointerPress(centre);
        app.shell.stage().pointerRelease(centre);
    }
    bool tickShown() const { return module->checkbox()->childByName(u"checkedCheckbox")->visible(); }
    bool emptyBoxShown() const { return module->checkbox()->childByName(u"disabledCheckbox")->visible(); }
    int trackedTicks() const
    {
        // Counts over the whole hand-off text, which keeps growing during a test, so a test with
        // several rounds has to compare against an earlier count.
        return static_cast<int>(QString::fromStdString(app.handOffs()).count("analytics event Generic Activity | Activity Possible Milestone"));
    }

    AppHarness app;
    std::shared_ptr<ActivityMilestoneModule> module;
};
}

TEST_F(ActivityMilestoneModuleTest, StartsEmptyWithItsMilestoneAsPlainText)
{
    EXPECT_EQ(module->milestone(), "Holds head up during tummy time");
    EXPECT_FALSE(module->isChecked());
    EXPECT_FALSE(tickShown());
    EXPECT_TRUE(emptyBoxShown());
    const auto copy = module->asset()->child<stage::TextField>(u"milestoneCopy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), "Holds head up during tummy time");
    // Scaled by the layout scale of the 720-wide screen.
    EXPECT_NEAR(module->width(), 422 * 1.5, 1);

    // Markup in a milestone is shown as written, not read.
    ActivityMilestoneModule marked(QStringLiteral("Says <b>mama</b>"));
    EXPECT_EQ(marked.asset()->child<stage::TextField>(u"milestoneCopy")->text(), "Says <b>mama</b>");
}

TEST_F(ActivityMilestoneModuleTest, EachTapSwitchesTheBoxAndOnlyTickingIsTracked)
{
    struct Case {
        int taps;
        bool checked;
        int tracked;
    };
    // Odd numbers of taps end ticked, and only the ticking taps count: 3 taps go tick, untick,
    // tick, which gives 2 tracked events.
    const Case cases[] = { { 1, true, 1 }, { 2, false, 1 }, { 3, true, 2 }, { 4, false, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        // The old module has to leave the stage while the pointer still refers to it. The new one
        // then starts the case unticked.
        app.shell.stage().removeChild(module.get());
        module = std::make_shared<ActivityMilestoneModule>(QStringLiteral("Watches you as you move"));
        app.shell.stage().addChild(module);
        // Earlier cases have already left events behind. The third case, for example, starts at 2,
        // so only the difference is compared.
        const int before = trackedTicks();
        for (int i = 0; i < c.taps; ++i)
            tapBox();
        EXPECT_EQ(module->isChecked(), c.checked);
        EXPECT_EQ(tickShown(), c.checked);
        EXPECT_EQ(emptyBoxShown(), !c.checked);
        EXPECT_EQ(trackedTicks() - before, c.tracked);
    }
}

TEST_F(ActivityMilestoneModuleTest, ATapBesideTheBoxChangesNothing)
{
    // The text belongs to the same asset as the box, so this shows that the tap area is the box
    // alone and not the whole module.
    const QPointF onCopy = module->asset()->child<stage::TextField>(u"milestoneCopy")->getBounds(nullptr).center();
    app.shell.stage().pointerPress(onCopy);
    app.shell.stage().pointerRelease(onCopy);
    EXPECT_FALSE(module->isChecked());
    EXPECT_EQ(trackedTicks(), 0);
}

TEST_F(ActivityMilestoneModuleTest, DisposedItNoLongerAnswers)
{
    // The position must be read before dispose, since checkbox() is null afterwards.
    const QPointF centre = module->checkbox()->getBounds(nullptr).center();
    module->dispose();
    EXPECT_EQ(module->numChildren(), 0);
    EXPECT_FALSE(module->checkbox());
    app.shell.stage().pointerPress(centre);
    app.shell.stage().pointerRelease(centre);
    EXPECT_FALSE(module->isChecked());
    EXPECT_EQ(trackedTicks(), 0);
}
