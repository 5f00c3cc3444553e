/*
 * Checks when a control redraws itself and with what size. A new control and a change of stored
 * size both put it in a queue that is served at the next frame tick, so the tests change sizes,
 * run frames on the world's manual clock, and count the recorded redraws. Others check that
 * validateNow() goes round the wait and that the size getters give stored values.
 */
#include "app/util/glidekit/controls/UIControl.h"
#include "util/glidekit/ScrollerStage.h"

#include <gtest/gtest.h>

namespace {

// Remembers every redraw with the size it was given.
class RecordingControl : public UIControl {
public:
    // The list belongs to the caller and must outlive the control's redraws; with null, no label
    // is logged.
    explicit RecordingControl(QStringList* order = nullptr, QString label = {})
        : order(order)
        , label(std::move(label))
    {
    }
    std::vector<QSizeF> redraws;

protected:
    void updateDisplayList(double width, double height) override
    {
        redraws.emplace_back(width, height);
        if (order)
            *order << label;
    }

private:
    QStringList* order;
    QString label;
};

class UIControlTest : public ::testing::Test {
protected:
    ScrollerStage world;
};

TEST_F(UIControlTest, ANewControlIsRedrawnAtTheNextFrameAtTheDefaultSize)
{
    auto control = std::make_shared<RecordingControl>();
    EXPECT_TRUE(control->redraws.empty());
    world.nextFrame();
    ASSERT_EQ(control->redraws.size(), 1u);
    EXPECT_EQ(control->redraws[0], QSizeF(100, 100));
    world.frames(3);
    EXPECT_EQ(control->redraws.size(), 1u);
}

TEST_F(UIControlTest, ManySizeChangesInOneFrameCostOneRedrawWithTheLastSize)
{
    auto control = std::make_shared<RecordingControl>();
    world.nextFrame();
    // Forty setter calls, the last with i = 20, lead to a single redraw at 120 by 220.
    for (int i = 1; i <= 20; ++i) {
        control->setWidth(100 + i);
        control->setHeight(200 + i);
    }
    world.nextFrame();
    ASSERT_EQ(control->redraws.size(), 2u);
    EXPECT_EQ(control->redraws[1], QSizeF(120, 220));
}

TEST_F(UIControlTest, SettingTheStoredSizeAgainAsksForNoRedraw)
{
    auto control = std::make_shared<RecordingControl>();
    world.nextFrame();
    // 100 is the default size already, so neither call is a change.
    control->setWidth(100);
    control->setHeight(100);
    world.nextFrame();
    EXPECT_EQ(control->redraws.size(), 1u);
}

TEST_F(UIControlTest, TheQueueIsServedOffTheDisplayInTheOrderOfAsking)
{
    QStringList order;
    auto first = std::make_shared<RecordingControl>(&order, QStringLiteral("first"));
    auto second = std::make_shared<RecordingControl>(&order, QStringLiteral("second"));
    world.nextFrame();
    // Being made queues both controls; that first round is served and cleared so that only the
    // changes below count.
    order.clear();
    second->setWidth(5);
    first->setWidth(5);
    // Already in the queue, second keeps its place ahead of first and is not served twice.
    second->setHeight(5);
    world.nextFrame();
    EXPECT_EQ(order, QStringList({ QStringLiteral("second"), QStringLiteral("first") }));
}

TEST_F(UIControlTest, ValidateNowRedrawsAtOnceAndLeavesNothingForTheTick)
{
    auto control = std::make_shared<RecordingControl>();
    control->setWidth(300);
    control->validateNow();
    ASSERT_EQ(control->redraws.size(), 1u);
    // The width just set and the untouched default height.
    EXPECT_EQ(control->redraws[0], QSizeF(300, 100));
    world.frames(2);
    EXPECT_EQ(control->redraws.size(), 1u);
}

TEST_F(UIControlTest, AControlDestroyedWhileQueuedIsForgottenAndTheOthersAreServed)
{
    auto kept = std::make_shared<RecordingControl>();
    auto dropped = std::make_shared<RecordingControl>();
    // Still queued from its construction, so the tick must not reach for it.
    dropped.reset();
    world.nextFrame();
    EXPECT_EQ(kept->redraws.size(), 1u);
}

TEST_F(UIControlTest, ARedrawThatAsksForAnotherGetsItOnTheFollowingTick)
{
    class Regrowing : public UIControl {
    public:
        int redraws = 0;

    protected:
        void updateDisplayList(double width, double) override
        {
            ++redraws;
            // The redraws come at widths 100, 101, 102 and 103, and the last asks for nothing.
            // That makes four in all, one a tick, although six frames run.
            if (width < 103)
                setWidth(width + 1);
        }
    };
    auto control = std::make_shared<Regrowing>();
    world.nextFrame();
    EXPECT_EQ(control->redraws, 1);
    world.frames(5);
    EXPECT_EQ(control->redraws, 4);
    EXPECT_EQ(control->width(), 103);
}

TEST_F(UIControlTest, SizeReadsTheStoredValuesNotTheMeasuredContent)
{
    auto control = std::make_shared<RecordingControl>();
    // The child is 480 by 900, so a measured size would differ from the stored 320 by 100.
    control->addChild(ScrollerStage::block(900));
    control->setWidth(320);
    EXPECT_EQ(control->width(), 320);
    EXPECT_EQ(control->height(), 100);
    EXPECT_EQ(control->scaleX(), 1);
    EXPECT_EQ(control->numericProperty(u"height"), 100);
    EXPECT_TRUE(control->setNumericProperty(u"height", 640));
    EXPECT_EQ(control->height(), 640);
    // Code that knows the control only as a DisplayObject must get the same size.
    const stage::DisplayObject& plain = *control;
    EXPECT_EQ(plain.width(), 320);
    EXPECT_EQ(plain.height(), 640);
}

} // namespace
