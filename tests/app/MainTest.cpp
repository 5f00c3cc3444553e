/*
 * Starts the whole app in a test harness and checks what start-up leaves behind: size and scale,
 * the turns it refuses, the order in which data arrives, and the halt when the catalogue is
 * unreadable. Each test builds an AppHarness, calls start() and then looks at the app, its stage
 * or the statics of Main and DataModel. Those statics outlive a harness, so tests that check
 * loaded data clear what they depend on first.
 */
#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/ConfigurationData.h"
#include "app/view/ScreenBase.h"
#include "stage/display/Stage.h"
#include "stage/text/TextField.h"
#include "support/AppHarness.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(MainStart, DeviceSizeIsPortraitWhateverTheScreenReadsAtStart)
{
    for (const QSize full : { QSize(1280, 720), QSize(720, 1280) }) {
        AppHarness app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), full);
        app.start();
        EXPECT_EQ(Main::deviceSize, QRectF(0, 0, 720, 1280)) << full.width();
        // The smaller ratio to the 480 by 800 design wins: 720 / 480 = 1.5 against 1280 / 800 =
        // 1.6.
        EXPECT_DOUBLE_EQ(Main::appScale, 1.5) << full.width();
    }
}

TEST(MainStart, TheDesignFitsWholeOnEveryShapeCentredAcrossAndLowerOnlyBeyondSixteenByNine)
{
    // The scale is the smaller of width / 480 and height / 800, and the spare width is split
    // evenly: 768 by 1024 gives min(1.6, 1.28) = 1.28, a frame 614.4 wide and x = (768 - 614.4) /
    // 2 = 76.8. The frame moves down only by half the height beyond 16:9: at 1080 wide that shape
    // is 1920 high, so 2400 gives y = (2400 - 1920) / 2 = 240.
    const struct {
        QSize screen;
        double scale;
        QRectF frame;
    } cases[] = {
        { { 480, 800 }, 1, { 0, 0, 480, 800 } },
        { { 720, 1280 }, 1.5, { 0, 0, 720, 1200 } },
        { { 600, 800 }, 1, { 60, 0, 480, 800 } }, // 3:4: the height limits the scale
        { { 768, 1024 }, 1.28, { 76.8, 0, 614.4, 1024 } },
        { { 1080, 2400 }, 2.25, { 0, 240, 1080, 1800 } }, // 20:9: half of what 16:9 would leave below
        { { 1440, 3200 }, 3, { 0, 320, 1440, 2400 } },
    };
    for (const auto& c : cases) {
        AppHarness app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), c.screen);
        app.start();
        EXPECT_DOUBLE_EQ(Main::appScale, c.scale) << c.screen.width();
        const QRectF frame = Main::guiFrame();
        // Values such as 76.8 have no exact binary form, hence the tolerance.
        EXPECT_NEAR(frame.x(), c.frame.x(), 1e-9) << c.screen.width();
        EXPECT_NEAR(frame.y(), c.frame.y(), 1e-9) << c.screen.width();
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-9) << c.screen.width();
        EXPECT_NEAR(frame.height(), c.frame.height(), 1e-9) << c.screen.width();
    }
}

TEST(MainStart, RefusesOnlyTheLandscapeTurns)
{
    AppHarness app;
    app.start();
    stage::Stage& stage = app.shell.stage();
    EXPECT_FALSE(stage.orientationChanging("default", "rotatedLeft"));
    EXPECT_FALSE(stage.orientationChanging("default", "rotatedRight"));
    EXPECT_TRUE(stage.orientationChanging("default", "upsideDown"));
    EXPECT_FALSE(stage.orientationChanging("upsideDown", "rotatedLeft"));
    EXPECT_TRUE(stage.orientationChanging("upsideDown", "default"));
    // Being asked about a turn must not leave the stage turned, whatever the answer was.
    EXPECT_EQ(stage.orientation(), "default");
}

TEST(MainStart, BringsUpCatalogueThenUserDataThenTheRootViewAtOnce)
{
    // Data left by an earlier test would let the checks below pass without anything being loaded.
    DataModel::reset();
    AppHarness app;
    QStringList announced;
    std::vector<stage::Subscription> subs;
    // Both listeners must be in place before start(), or they would miss the events. They share
    // one list, so comparing it checks the order and also that neither event came twice.
    for (const QString& type : { ApplicationEvent::CONFIGURATION_DATA_READY, ApplicationEvent::APPLICATION_DATA_READY })
        subs.push_back(EventController::getInstance().on(type, [&](stage::Event& e) { announced << e.type(); }));
    app.start();
    // The whole chain runs inside the placement, before any frame.
    EXPECT_EQ(announced, (QStringList { "configuration_data_ready", "application_data_ready" }));
    ASSERT_TRUE(DataModel::configurationData);
    EXPECT_FALSE(DataModel::configurationData->activities.empty());
    ASSERT_TRUE(DataModel::applicationData);
    EXPECT_TRUE(DataModel::zeroToThreeMonthsActivities); // the baby's group, cached
    EXPECT_FALSE(DataModel::threeToSixMonthsActivities);
    EXPECT_TRUE(DataModel::styleSheet);
    ASSERT_TRUE(app.viewController());
    EXPECT_EQ(app.viewController()->parent(), app.main.get());

    // A later reload (the memories screen's) reaches nobody at start-up any more;
    // a debug text in a normal build shows nothing.
    const int children = app.main->numChildren();
    ScreenBase memories;
    DataModel::applicationData->load(&memories);
    ApplicationEvent debugText(ApplicationEvent::DEBUG_TEXT, QStringLiteral("hello"));
    EventController::getInstance().dispatchEvent(debugText);
    EXPECT_EQ(app.main->numChildren(), children);
    // The root view is still the last child, so nothing was laid over it.
    EXPECT_EQ(app.main->childAt(children - 1).get(), app.viewController());
}

TEST(MainStart, ACatalogueThatCannotBeReadStopsTheStartWithAMessage)
{
    // The second text opens two elements and closes neither, so it is not well-formed XML.
    for (const char* content : { "", "<App-config><activity id=\"1\">" }) {
        AppHarness app;
        QTemporaryDir install;
        // Empty content writes nothing, which tests a missing file rather than a blank one.
        if (*content) {
            QFile file(QDir(install.path()).filePath("App-config.xml"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file closes at the end of this block, so its bytes are on disk before start()
            // looks for them.
            file.write(content);
        }
        stage::Platform::setInstallFolder(install.path());
        // Cleared so that the null check after start() cannot trip over user data from an earlier
        // test.
        DataModel::applicationData.reset();
        app.start();
        EXPECT_FALSE(app.viewController());
        EXPECT_FALSE(DataModel::applicationData); // the user data is not touched
        EXPECT_FALSE(QFile::exists(QDir(app.storagePath()).filePath("App-data.xml")));
        const auto panel = app.main->find<stage::Container>(u"catalogueFailure");
        ASSERT_TRUE(panel) << content;
        // Stops here on a wrong count, since the next step takes child 0.
        ASSERT_EQ(panel->numChildren(), 1);
        const auto message = std::dynamic_pointer_cast<stage::TextField>(panel->childAt(0));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text(), Main::CATALOGUE_FAILURE_TEXT);
    }
}
