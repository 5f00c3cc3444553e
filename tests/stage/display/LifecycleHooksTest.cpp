/*
 * Logs lifecycle hooks and stage events as strings in one shared list, so that a single comparison
 * checks both which calls came and in what order. Recorders form a parent and child pair that the
 * tests put on the stage, take off and move about. Tests clear the log after their setup, so the
 * expected list holds only the step under test.
 */
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Sprite.h"
#include "stage/display/Stage.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace stage;

namespace {

// Writes each hook it hears, and each stage event its own listeners hear, into a shared log.
class Recorder : public Sprite {
public:
    Recorder(QStringList& log, QString tag)
        : m_log(log)
        , m_tag(std::move(tag))
    {
        // The listeners are registered during construction, before any placement, so they hear the
        // first one too.
        m_heardAdded = on(Events::AddedToStage, [this](Event&) { m_log << m_tag + " heard added"; });
        m_heardRemoved = on(Events::RemovedFromStage, [this](Event&) { m_log << m_tag + " heard removed"; });
    }
    using DisplayObject::endLifecycleHooks;

protected:
    // The three overrides log apart from the listeners, which lets a test tell a hook from an
    // event.
    void onFirstAddedToStage() override { m_log << m_tag + " first"; }
    void onAddedToStage() override { m_log << m_tag + " added"; }
    void onRemovedFromStage() override { m_log << m_tag + " removed"; }

private:
    // Shared by reference, so the entries of several recorders interleave in the order of the
    // calls.
    QStringList& m_log;
    QString m_tag;
    Subscription m_heardAdded;
    Subscription m_heardRemoved;
};

class LifecycleHooks : public ::testing::Test {
protected:
    ManualClock clock;
    RunLoop loop { clock, 60 };
    Stage stage { loop, QSize(100, 100) };
    QStringList log;
    std::shared_ptr<Recorder> parent = std::make_shared<Recorder>(log, QStringLiteral("parent"));
    // Built from parent and log, so it must be declared after both; the child starts out under a
    // parent that is off the stage.
    std::shared_ptr<Recorder> child = parent->addChild(std::make_shared<Recorder>(log, QStringLiteral("child")));
};

} // namespace

TEST_F(LifecycleHooks, TheFirstPlacementAloneCallsTheFirstTimeHookParentsBeforeChildrenHooksBeforeListeners)
{
    stage.addChild(parent);
    // The parent finishes its hooks and its listener before the child begins, and the first-time
    // hook precedes the ordinary one.
    EXPECT_EQ(log, (QStringList { "parent first", "parent added", "parent heard added", "child first", "child added", "child heard added" }));
    log.clear();
    stage.removeChild(parent.get());
    EXPECT_EQ(log, (QStringList { "parent removed", "parent heard removed", "child removed", "child heard removed" }));
    log.clear();
    stage.addChild(parent);
    // On the second placement the first-time lines are missing for parent and child alike.
    EXPECT_EQ(log, (QStringList { "parent added", "parent heard added", "child added", "child heard added" }));
}

TEST_F(LifecycleHooks, NothingIsCalledOffTheStage)
{
    auto other = std::make_shared<Sprite>();
    // Adding to a new parent moves the child, but neither parent is on the stage, so all three
    // steps stay silent.
    other->addChild(child);
    parent->addChild(child);
    parent->removeChild(child.get());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(LifecycleHooks, AChildFirstPlacedUnderAParentOnTheStageHasItsFirstTimeHook)
{
    // Detached first, so that placing the parent does not use up the child's first time.
    parent->removeChild(child.get());
    stage.addChild(parent);
    log.clear();
    parent->addChild(child);
    EXPECT_EQ(log, (QStringList { "child first", "child added", "child heard added" }));
}

TEST_F(LifecycleHooks, MovingWithinTheStageTakesOffAndPutsOnAgain)
{
    auto other = stage.addChild(std::make_shared<Sprite>());
    stage.addChild(parent);
    log.clear();
    other->addChild(child);
    // One addChild yields a full removal and then an addition; the first-time hook was spent when
    // the parent was placed.
    EXPECT_EQ(log, (QStringList { "child removed", "child heard removed", "child added", "child heard added" }));
}

TEST_F(LifecycleHooks, EndedHooksAreNotCalledButListenersStillHear)
{
    stage.addChild(parent);
    // Ends the hooks of the child alone; the parent's go on, as the expected list shows.
    child->endLifecycleHooks();
    log.clear();
    stage.removeChild(parent.get());
    stage.addChild(parent);
    EXPECT_EQ(log, (QStringList { "parent removed", "parent heard removed", "child heard removed", "parent added", "parent heard added",
                       "child heard added" }));
}

TEST_F(LifecycleHooks, HooksEndedBeforeTheFirstPlacementNeverRun)
{
    child->endLifecycleHooks();
    stage.addChild(parent);
    // Only the hook lines are tested for absence, since the child's listener may still log.
    EXPECT_FALSE(log.contains("child first"));
    EXPECT_FALSE(log.contains("child added"));
}
