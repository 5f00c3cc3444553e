/*
 * Moves between screens by dispatching the same next and previous events the app uses, and checks
 * the controller's screen queue, the slide and the fate of the screens left behind. Most tests run
 * on recording screens put in through screen factories; these log each call, so the order of a
 * change can be compared as a list. The fixture first lets the splash and the first-run setup
 * pass, and each test then starts from a queue that holds the settings screen alone. The last two
 * tests build their own app to watch the start and the back key.
 */
#include "app/control/CameraController.h"
#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/ScreenBase.h"
#include "app/view/menu/Menu.h"
#include "stage/display/Stage.h"
#include "support/AppHarness.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {
// A screen that writes down what the navigation does to it.
class RecordingScreen : public ScreenBase {
public:
    RecordingScreen(const QString& id, QStringList& log)
        : ScreenBase(id)
        , m_log(log)
    {
        graphics().beginFill(0x00a1e2);
        graphics().drawRect(0, 0, 480, 800);
    }
    void onAdded() override { m_log << id() + " added"; }
    void transitionStart() override { m_log << id() + " start"; }
    void transitionComplete() override { m_log << id() + " complete"; }
    void dispose() override
    {
        disposed = true;
        m_log << id() + " dispose";
    }
    bool disposed = false;

private:
    QStringList& m_log;
};

void next(const QString& id)
{
    ViewEvent e(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(id));
    EventController::getInstance().dispatchEvent(e);
}

void previous(std::any data = {})
{
    ViewEvent e(ViewEvent::SHOW_PREVIOUS_SCREEN, std::move(data));
    EventController::getInstance().dispatchEvent(e);
}

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.start();
        vc = app.viewController();
        ASSERT_TRUE(vc);
        // The factories go in before the splash ends, since the first run then opens the settings
        // screen and the tests expect a recording one.
        for (const QString id : { "a", "b", "c", "d", "settings_screen" }) {
            vc->setScreenFactory(id, [this, id](const std::any&) {
                auto screen = std::make_shared<RecordingScreen>(id, log);
                // A screen built again under the same id replaces the earlier entry, so a test
                // that compares objects keeps its own pointer.
                made[id] = screen;
                return screen;
            });
        }
        app.wait(2100); // the splash ends: the first run asks for the setup
        app.wait(600);
        // Drops the calls made while the setup screen came up, so that each test's log begins with
        // its own navigation.
        log.clear();
    }
    // Requests and lets the slide finish.
    void go(const QString& id)
    {
        next(id);
        // The first test finds the slide over after 550 ms, so 600 leaves the controller ready for
        // the next request. One made earlier would be ignored.
        app.wait(600);
    }
    QStringList queueIds() const
    {
        QStringList ids;
        for (const auto& s : vc->screenQueue())
            ids << (s->id().isEmpty() ? QStringLiteral("splash") : s->id());
        return ids;
    }

    bool backButtonShown() const { return vc->menu() && vc->menu()->isBackButtonShown(); }

    AppHarness app;
    ViewController* vc = nullptr;
    QStringList log;
    std::map<QString, std::shared_ptr<RecordingScreen>> made;
};
}

TEST_F(NavigationTest, ForwardSlidesInAndDropsTheSplashAndTheFirstRunSetup)
{
    EXPECT_EQ(queueIds(), QStringList { "settings_screen" });
    next("a");
    EXPECT_TRUE(vc->isMoving());
    // Caught in mid-slide: the new screen travels from the right edge at 480 to 0, so its x must
    // lie strictly between.
    app.wait(250);
    EXPECT_GT(made["a"]->x(), 0);
    EXPECT_LT(made["a"]->x(), 480);
    app.wait(300);
    EXPECT_FALSE(vc->isMoving());
    EXPECT_EQ(made["a"]->x(), 0);
    EXPECT_EQ(queueIds(), QStringList { "a" });
    EXPECT_EQ(vc->currentScreen().get(), made["a"].get());
    // The new screen is on the stage before the old one begins to leave, and the old one is
    // disposed before the new one is told that the change is complete.
    EXPECT_EQ(log, (QStringList { "a added", "settings_screen start", "settings_screen dispose", "a complete" }));
    EXPECT_TRUE(made["settings_screen"]->disposed);
    EXPECT_FALSE(DataModel::applicationData->appOpened);
}

TEST_F(NavigationTest, BackReturnsTheSameScreensAndDisposesThoseLeft)
{
    go("a");
    go("b");
    go("c");
    go("d");
    EXPECT_EQ(queueIds(), (QStringList { "a", "b", "c", "d" }));
    // Kept so that the checks below compare with the very objects shown earlier. A screen built
    // anew on the way back would have another address.
    auto c = made["c"];
    auto b = made["b"];
    previous();
    app.wait(600);
    EXPECT_EQ(vc->currentScreen().get(), c.get());
    EXPECT_TRUE(made["d"]->disposed);
    previous();
    app.wait(600);
    EXPECT_EQ(vc->currentScreen().get(), b.get());
    EXPECT_TRUE(c->disposed);
    previous();
    app.wait(600);
    EXPECT_EQ(queueIds(), QStringList { "a" });
    EXPECT_TRUE(b->disposed);
    EXPECT_FALSE(made["a"]->disposed);
    // A single screen left: back does nothing.
    previous();
    EXPECT_FALSE(vc->isMoving());
    EXPECT_EQ(queueIds(), QStringList { "a" });
}

TEST_F(NavigationTest, HomeReturnsToTheFirstScreenInOneSlideAndClearsTheRest)
{
    go("a");
    go("b");
    go("c");
    go("d");
    log.clear();
    // The home id means the first screen in the queue and not a screen of that name: here the
    // queue begins with "a", and that is where it returns.
    previous(ScreenEventData(DataModel::HOME_SCREEN));
    app.wait(600);
    EXPECT_EQ(vc->currentScreen().get(), made["a"].get());
    EXPECT_EQ(queueIds(), QStringList { "a" });
    EXPECT_TRUE(made["b"]->disposed);
    EXPECT_TRUE(made["c"]->disposed);
    EXPECT_TRUE(made["d"]->disposed);
    // The log was cleared just before the request, so its first entry shows that the slide leaves
    // straight from "d", without passing through "c" and "b".
    EXPECT_EQ(log.first(), "d start");
    EXPECT_TRUE(log.contains("a complete"));
}

// The photos of a run that was left go with its screens: after a step back and
// after a return home, never on the way forward.
TEST_F(NavigationTest, ThePhotosHeldGoAfterGoingBackAndAfterReturningHome)
{
    CameraController& camera = CameraController::getInstance();
    int removed = 0;
    const auto listening = EventController::getInstance().on(ViewEvent::CAMERA_THUMBNAILS_REMOVED, [&](stage::Event&) { ++removed; });
    const auto takePhoto = [&] {
        camera.addSnapshot(std::make_shared<stage::BitmapData>(48, 80, false));
        camera.createSnapshotThumbnail(0, 13);
    };
    go("a");
    takePhoto();
    go("b");
    go("c");
    // Two steps forward have passed since the photo was taken, and it is still held.
    EXPECT_EQ(camera.totalSnapshopts(), 1);
    // This pointer keeps the bitmap object alive after the camera lets go of it, so that its
    // disposal can be checked below.
    const auto photo = camera.getSnapshot(0);
    previous();
    // Halfway through the slide the leaving screen is still visible, so its photos must still be
    // there; they go once the slide has ended.
    app.wait(300);
    EXPECT_TRUE(camera.getSnapshot(0)) << "purged before the screen left";
    app.wait(300);
    EXPECT_FALSE(camera.getSnapshot(0));
    EXPECT_FALSE(camera.getThumbnail(0));
    EXPECT_TRUE(photo->disposed());
    EXPECT_EQ(removed, 1);

    takePhoto();
    go("c");
    previous(ScreenEventData(DataModel::HOME_SCREEN));
    app.wait(600);
    EXPECT_EQ(queueIds(), QStringList { "a" });
    EXPECT_FALSE(camera.getSnapshot(0));
    // One more event for the return home, although two screens went at once: the photos are
    // cleared once per change and not once per screen.
    EXPECT_EQ(removed, 2);
}

TEST_F(NavigationTest, RequestsForTheShownScreenOrDuringASlideAreIgnored)
{
    go("a");
    next("a");
    EXPECT_FALSE(vc->isMoving());
    next("b");
    // Still inside the slide to "b", so both requests that follow meet a running change.
    app.wait(200);
    next("c"); // lost: a change is running
    previous();
    app.wait(500);
    // Neither request was put off until later: a postponed "c" would stand at the end of the
    // queue, and a postponed step back would have removed "b".
    EXPECT_EQ(queueIds(), (QStringList { "a", "b" }));
    EXPECT_EQ(made.count("c"), 0u);
}

TEST_F(NavigationTest, UnknownScreenIsReportedAndChangesNothing)
{
    // No factory is set for this id, so the app's own home screen comes up, and with it the menu
    // whose back button is checked.
    go(DataModel::HOME_SCREEN);
    ASSERT_TRUE(vc->menu());
    // No id outside the table, not even one that differs from a screen's id only
    // in case, moves anything or brings up the menu's back button.
    for (const QString id : { "no_such_screen", "About_Screen" }) {
        LogCapture debug;
        next(id);
        EXPECT_TRUE(debug.contains("Unknown screen")) << id.toStdString();
        EXPECT_FALSE(vc->isMoving()) << id.toStdString();
        EXPECT_EQ(queueIds(), QStringList { "home_screen" }) << id.toStdString();
        EXPECT_FALSE(backButtonShown()) << id.toStdString();
    }
    // The counterpart to the loop: a known id does bring up the back button, so its absence above
    // means something.
    vc->setScreenFactory(DataModel::ABOUT_SCREEN, [this](const std::any&) { return std::make_shared<RecordingScreen>(DataModel::ABOUT_SCREEN, log); });
    go(DataModel::ABOUT_SCREEN);
    EXPECT_TRUE(backButtonShown());
}

TEST_F(NavigationTest, LaterSettingsVisitsStayInTheQueue)
{
    go("a");
    go("settings_screen");
    go("b");
    // Only the setup of the first run is dropped when the next screen comes in; a settings screen
    // opened later can be returned to.
    EXPECT_EQ(queueIds(), (QStringList { "a", "settings_screen", "b" }));
}

TEST_F(NavigationTest, AHomeScreenComingForwardIsTheOnlyScreenLeft)
{
    go(DataModel::HOME_SCREEN);
    auto firstHome = vc->currentScreen();
    go("a");
    go("settings_screen");
    ASSERT_TRUE(backButtonShown());
    log.clear();
    go(DataModel::HOME_SCREEN);
    EXPECT_EQ(queueIds(), QStringList { "home_screen" });
    // Going forward to home builds a new home screen and discards the old one, unlike a previous
    // event with the home id, which returns to the screen already there.
    EXPECT_NE(vc->currentScreen(), firstHome);
    EXPECT_TRUE(made["a"]->disposed);
    EXPECT_TRUE(made["settings_screen"]->disposed);
    EXPECT_FALSE(backButtonShown());
    // The home screens are not recording ones, so the log holds only the other two: the top screen
    // starts to leave, then both are disposed in queue order.
    EXPECT_EQ(log, (QStringList { "settings_screen start", "a dispose", "settings_screen dispose" }));
    // Home and back have nowhere else to go.
    previous(ScreenEventData(DataModel::HOME_SCREEN));
    EXPECT_FALSE(vc->isMoving());
}

TEST(NavigationStart, SplashFadesInThenTheFirstRunAsksForTheSetup)
{
    AppHarness app;
    QStringList requests;
    // Subscribed before the start so that no request is missed, and held in a variable for as long
    // as the test listens.
    auto sub = EventController::getInstance().on<ViewEvent>(ViewEvent::SHOW_NEXT_SCREEN, [&](ViewEvent& e) {
        const auto* data = std::any_cast<ScreenEventData>(&e.data);
        // Casting a pointer to std::any gives null on a type mismatch, so data of another kind is
        // logged as "?" instead of throwing. The suffix is added only when the request carries a
        // bool that is true.
        requests << (data ? data->id + (std::any_cast<bool>(&data->data) && std::any_cast<bool>(data->data) ? " true" : "") : QString("?"));
    });
    app.start();
    ViewController* vc = app.viewController();
    ASSERT_EQ(vc->screenQueue().size(), 1u);
    const auto splash = vc->screenQueue().front();
    EXPECT_EQ(splash->alpha(), 0);
    app.wait(250);
    EXPECT_GT(splash->alpha(), 0);
    // Brings the total to 1990 ms with nothing requested yet; the next 20 ms reach 2010, so the
    // splash must end in between.
    app.wait(1740);
    EXPECT_TRUE(requests.isEmpty());
    app.wait(20);
    EXPECT_EQ(requests, QStringList { "settings_screen true" });
    EXPECT_TRUE(vc->childByName(QStringLiteral("screenContainer")));
}

TEST(NavigationStart, BackKeyEndsTheAppOnlyOnArm)
{
    for (const char* architecture : { "x64", "ARM" }) {
        AppHarness app;
        // Set before the start, so the app finds the architecture in place whenever it looks. The
        // key press is the same in both passes, and only the ARM one may ask the stage to quit.
        app.shell.stage().setCpuArchitecture(architecture);
        app.start();
        app.shell.stage().keyDown(ViewController::BACK_KEY);
        EXPECT_EQ(app.shell.stage().quitRequested(), QString(architecture) == "ARM") << architecture;
    }
}
