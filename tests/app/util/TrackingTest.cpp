/*
 * Follows usage tracking from the singleton TrackingManager to what leaves the device. The first
 * tests read the shell's hand-off stream and the captured log, the AppUsage tests count
 * activations in memory and in the saved file, and the last ones run the whole app against a
 * collector on the local machine. The manager outlives each test, so its tracker is whatever the
 * latest init left there. A test that tracks therefore calls init first, starts the app, or runs
 * in a process of its own.
 */
#include "app/control/ViewController.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/util/AppUsage.h"
#include "app/util/StringUtils.h"
#include "app/util/TrackingManager.h"
#include "shell/headless/HeadlessShell.h"
#include "shell/qt/MeasurementProtocolAnalytics.h"
#include "stage/display/Stage.h"
#include "stage/platform/Analytics.h"
#include "app/view/menu/Menu.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"
#include "support/AppHarness.h"
#include "support/AppTestEnvironment.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/LoopbackCollector.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

using headless::HeadlessOptions;
using headless::HeadlessShell;

namespace {

// Reads the file and not the object in memory, so it proves that the count was saved. A missing
// file gives a marker that cannot be mistaken for a count, and a missing element gives an empty
// string.
QString tapInCountInFile(const QString& storage)
{
    pugi::xml_document doc;
    if (!doc.load_file(QDir(storage).filePath("App-data.xml").toLocal8Bit().constData()))
        return "<unreadable>";
    return QString::fromUtf8(doc.child("App-data").child("tapInCount").text().get());
}

// The app's property for as long as the test runs, as the environment sets it.
struct PropertyInEnvironment {
    explicit PropertyInEnvironment(const QByteArray& id) { qputenv("BUMBLEKIN_ANALYTICS_PROPERTY", id); }
    // Removes the variable instead of restoring an earlier value, so a property set before the
    // tests started is gone afterwards.
    ~PropertyInEnvironment() { qunsetenv("BUMBLEKIN_ANALYTICS_PROPERTY"); }
};

// The device's analytics client for the app's property, aimed at a collector.
std::shared_ptr<MeasurementProtocolAnalytics> deviceAnalytics(const LoopbackCollector& collector)
{
    MeasurementProtocolAnalytics::Settings settings;
    // The property is read at this moment, so the environment has to be set before this function
    // is called.
    settings.propertyId = TrackingManager::ANALYTICS_PROPERTY_ID();
    settings.apiSecret = QStringLiteral("not-a-real-secret");
    settings.endpoint = collector.url();
    return std::make_shared<MeasurementProtocolAnalytics>(settings);
}

// A profile is saved, the app starts on the home screen and the menu's
// memories button is tapped: one screen view and one event are tracked.
void startAndOpenMemories(AppHarness& app)
{
    DataModel::applicationData = std::make_shared<ApplicationData>();
    DataModel::applicationData->load();
    DataModel::applicationData->firstRun = false;
    // A failed assertion leaves only this helper. The calling test goes on, and then fails at its
    // own checks.
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Samantha", "Wilhelmina", "female", "9", 14, 2026));
    app.start();
    app.wait(2600); // the home screen with its menu
    // Press and release at one point, with no time between them, make up a tap.
    const auto tap = [&](QPointF at) {
        app.shell.stage().pointerPress(at);
        app.shell.stage().pointerRelease(at);
    };
    tap({ 240, 35 });
    // The menu gets time to open before its button is looked up.
    app.wait(600);
    const auto menuAsset = std::dynamic_pointer_cast<stage::Container>(app.viewController()->menu()->childAt(0));
    // The centre comes from the button's current bounds, so the tap still hits if the layout moves
    // the button.
    tap(menuAsset->childByName(u"memoriesButton")->getBounds(nullptr).center());
}

} // namespace

// Runs in a fresh process, so nothing has called init there.
TEST(TrackingManagerDeathTest, TrackBeforeInitReturnsNormallyWithATrackError)
{
    // This style starts the test program anew for the child instead of only forking it, so a
    // tracker set up by an earlier test is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in the child, which can report only through its exit code: 0 if the two log
    // lines are as expected, otherwise 1. The lines are printed to the error stream so that they
    // show when the test fails. The empty pattern accepts any output there.
    EXPECT_EXIT(
        {
            LogCapture log;
            TrackingManager::getInstance().track("Memories", "Close");
            const QStringList& lines = log.lines();
            std::fprintf(stderr, "%s", qPrintable(lines.join(" | ")));
            const bool expected = lines.size() == 2 && lines[0] == "category = Memories action = Close" && lines[1].startsWith("track error : ");
            std::exit(expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TrackingManager, IsOneInstanceThatCannotBeConstructedOtherwise)
{
    EXPECT_EQ(&TrackingManager::getInstance(), &TrackingManager::getInstance());
    try {
        // The constructor takes a token, and without a valid one it throws. Reaching the next line
        // means that no exception came.
        TrackingManager other(nullptr);
        FAIL() << "constructed without the token";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You cannot instantiate this class.");
    }
}

TEST(TrackingManager, InitSendsTheScreenViewAndTrackSendsEvents)
{
    std::ostringstream handOffs;
    HeadlessShell shell(HeadlessOptions {}, handOffs);
    LogCapture log;
    TrackingManager::getInstance().init(shell.stage());
    EXPECT_EQ(handOffs.str(), "analytics screenview Tracking Initialized\n");
    // A successful init is silent in the log. Only its screen view shows, in the hand-off stream.
    EXPECT_TRUE(log.lines().isEmpty());

    // Activities are tracked under their title markup without its tags.
    const QString title = StringUtils::stripTags(QStringLiteral("<p class=\"activityTitle\">Bath Time Splash</p>"));
    TrackingManager::getInstance().track(title, "Play");
    // The stream keeps what was written before, so the screen view from init is expected again in
    // front of the event.
    EXPECT_EQ(handOffs.str(), "analytics screenview Tracking Initialized\nanalytics event Bath Time Splash | Play\n");
    EXPECT_EQ(log.lines(), (QStringList { "category = Bath Time Splash action = Play", "track called" }));
}

TEST(TrackingManager, InitOnAnUnsupportedDeviceLeavesNoTracker)
{
    std::ostringstream handOffs;
    HeadlessShell shell(HeadlessOptions {}, handOffs);
    // The first init sets up a working tracker, so that the second one has something to drop.
    // Otherwise the test could not tell a cleared tracker from one that was never made.
    TrackingManager::getInstance().init(shell.stage());
    MeasurementProtocolAnalytics::Settings unsupported;
    // A property is given, so a missing one is not the reason why this client counts as
    // unsupported.
    unsupported.propertyId = QStringLiteral("UA-00000000-1");
    unsupported.endpoint = QUrl("ftp://127.0.0.1/collect");
    const stage::Subscription installed = stage::Analytics::install(std::make_shared<MeasurementProtocolAnalytics>(unsupported));
    // Drops the screen view of the first init, so that anything found in the stream later comes
    // from after the change.
    handOffs.str("");

    LogCapture log;
    TrackingManager::getInstance().init(shell.stage());
    EXPECT_TRUE(log.lines().isEmpty());
    TrackingManager::getInstance().track("Memories", "Close");
    EXPECT_EQ(handOffs.str(), "");
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(log.lines()[0], "category = Memories action = Close");
    EXPECT_TRUE(log.lines()[1].startsWith("track error : ")) << log.lines()[1].toStdString();
}

TEST(TrackingManager, AFailingTrackerIsATrackErrorLineAndTrackReturns)
{
    std::ostringstream handOffs;
    {
        // The shell is closed at the end of this block while the manager still holds the tracker
        // made with it. The stream is declared outside because it has to outlive the shell.
        HeadlessShell shell(HeadlessOptions {}, handOffs);
        TrackingManager::getInstance().init(shell.stage());
    }
    LogCapture log;
    EXPECT_NO_THROW(TrackingManager::getInstance().track("Generic Activity", "Activity Photo"));
    EXPECT_EQ(log.lines(), (QStringList { "category = Generic Activity action = Activity Photo", "track error : the headless shell has closed" }));
}

TEST(AppUsage, ActivationsCountOnceTheSurveyWaitIsOver)
{
    struct Case {
        int daysWaited;
        int activations;
        double tapInCount;
        const char* inFile;
    };
    // The wait is 90 days: on day 89 an activation is not counted, and from day 90 on each one
    // adds 1. The third case shows that the count goes on rising and does not stop at 1.
    for (const Case& c : { Case { 89, 1, 0, "0" }, Case { 90, 1, 1, "1" }, Case { 120, 2, 2, "2" } }) {
        SCOPED_TRACE(c.daysWaited);
        const QDateTime start(QDate(2026, 12, 23), QTime(9, 30));
        AppTestEnvironment env(start);
        auto stage = std::make_shared<stage::Stage>(env.loop, QSize(480, 800));
        DataModel::applicationData = std::make_shared<ApplicationData>();
        ApplicationData& data = *DataModel::applicationData;
        data.load();
        // The timer starts at the fixed time. The clock is then moved on and the data loaded
        // again, because dayCount is expected to be up to date after a load.
        data.resetSurveyTimer();
        env.setNow(start.addDays(c.daysWaited));
        data.load();
        ASSERT_EQ(data.dayCount, c.daysWaited);

        AppUsage::initAppUsage();
        LogCapture log;
        for (int i = 0; i < c.activations; ++i)
            stage->activate();
        // Each activation is logged, including those that are not counted, so on day 89 there is
        // one line and a count of 0.
        EXPECT_EQ(log.lines(), QStringList(c.activations, "open"));
        EXPECT_EQ(data.tapInCount, c.tapInCount);
        // Nothing here asks for a save, so the activation itself has to write the new count.
        EXPECT_EQ(tapInCountInFile(env.storagePath()), c.inFile);
    }
}

TEST(AppUsage, AnActivationBeforeTheUserDataIsLoadedOnlyLogs)
{
    AppTestEnvironment env;
    auto stage = std::make_shared<stage::Stage>(env.loop, QSize(480, 800));
    AppUsage::initAppUsage(*stage);
    LogCapture log;
    stage->activate();
    // The second activation finds a profile object that was never loaded. Saving it would write
    // default values as if they were the user's, so no file may appear.
    DataModel::applicationData = std::make_shared<ApplicationData>();
    stage->activate();
    EXPECT_EQ(log.lines(), (QStringList { "open", "open" }));
    EXPECT_FALSE(QFile::exists(QDir(env.storagePath()).filePath("App-data.xml")));
}

// The real app with the device shell's analytics client aimed at a loopback
// collector: the hits that reach it carry the protocol's fields and the
// tracked names, and nothing of the profile.
TEST(TrackingHits, TheAppsHitsReachTheCollectorWithoutPersonalData)
{
    // Declared first and so destroyed last, which keeps the collector listening for as long as the
    // client exists.
    LoopbackCollector collector;
    AppHarness app;
    const PropertyInEnvironment property("UA-00000000-1");
    auto client = deviceAnalytics(collector);
    // Installed after the harness is made and before the app starts, so the app's tracker uses
    // this client. The returned subscription is kept for the whole test.
    const stage::Subscription installed = stage::Analytics::install(client);

    startAndOpenMemories(app);
    // Both conditions are needed: the requests may have arrived while the client is still waiting
    // for its answers.
    ASSERT_TRUE(pumpUntil([&] { return collector.requests().size() == 2 && client->hitsInFlight() == 0; }));

    const auto& screenView = collector.requests()[0];
    const auto& event = collector.requests()[1];
    // In the Measurement Protocol t is the hit type, cd the screen name, and ec and ea the
    // category and action of an event.
    EXPECT_EQ(screenView.field("t"), "screenview");
    EXPECT_EQ(screenView.field("cd"), "Tracking Initialized");
    EXPECT_EQ(event.field("t"), "event");
    EXPECT_EQ(event.field("ec"), "Memories");
    EXPECT_EQ(event.field("ea"), "Check Memories Timeline");
    const QString clientId = stage::Platform::keyValueStore("analytics").value("clientId").value_or(QString());
    // Checked before the comparison below, because an empty stored id would also match an empty
    // field.
    EXPECT_FALSE(clientId.isEmpty());
    for (const auto& hit : collector.requests()) {
        EXPECT_EQ(hit.method, "POST");
        EXPECT_EQ(hit.field("v"), "1");
        EXPECT_EQ(hit.field("tid"), TrackingManager::ANALYTICS_PROPERTY_ID());
        EXPECT_EQ(hit.field("cid"), clientId);
        // These are values that startAndOpenMemories saved in the profile, searched for in the
        // whole body and not only in the known fields.
        for (const char* personal : { "Samantha", "Wilhelmina", "female" })
            EXPECT_FALSE(hit.body.contains(personal)) << personal << " in " << hit.body.toStdString();
    }
}

TEST(TrackingHits, Ga4EventsOfTheAppReachTheCollectorWithoutPersonalData)
{
    LoopbackCollector collector;
    AppHarness app;
    // A property of this form makes the client send JSON events with the id in the address, not
    // the form fields of the test above.
    const PropertyInEnvironment property("G-TEST000000");
    auto client = deviceAnalytics(collector);
    const stage::Subscription installed = stage::Analytics::install(client);

    startAndOpenMemories(app);
    ASSERT_TRUE(pumpUntil([&] { return collector.requests().size() == 2 && client->hitsInFlight() == 0; }));

    QStringList events;
    for (const auto& hit : collector.requests()) {
        EXPECT_TRUE(hit.path.contains("measurement_id=G-TEST000000")) << hit.path.toStdString();
        // Missing JSON parts turn into empty values on the way down, so a malformed body fails in
        // the comparison at the end and does not crash the test.
        const QJsonObject event = QJsonDocument::fromJson(hit.body).object().value("events").toArray().first().toObject();
        const QJsonObject params = event.value("params").toObject();
        // The three parameters are joined with bars and an absent one leaves a gap. The screen
        // view has only a name and ends in two bars, while the event has no screen name and starts
        // with one.
        events << event.value("name").toString() + ": " + QStringList { params.value("screen_name").toString(), params.value("event_category").toString(), params.value("event_action").toString() }.join('|');
        for (const char* personal : { "Samantha", "Wilhelmina", "female" })
            EXPECT_FALSE(hit.body.contains(personal)) << personal << " in " << hit.body.toStdString();
    }
    EXPECT_EQ(events, (QStringList { "screen_view: Tracking Initialized||", "app_event: |Memories|Check Memories Timeline" }));
}

// A build without a property: the device's client reports itself unsupported,
// so the app makes no tracker, keeps no client id and sends nothing.
TEST(TrackingHits, WithoutAPropertyNothingLeavesTheDevice)
{
    LoopbackCollector collector;
    AppHarness app;
    // Cleared explicitly, because the machine running the tests may have the variable set.
    qunsetenv("BUMBLEKIN_ANALYTICS_PROPERTY");
    ASSERT_EQ(TrackingManager::ANALYTICS_PROPERTY_ID(), QString());
    auto client = deviceAnalytics(collector);
    const stage::Subscription installed = stage::Analytics::install(client);
    EXPECT_FALSE(stage::Analytics::isSupported());

    // Capturing starts before the app does, so the lines from both its start and the tap are
    // included.
    LogCapture log;
    startAndOpenMemories(app);
    // Counts waiting hits as well as those being sent, so a hit held back for later would also
    // fail here.
    EXPECT_EQ(client->hitsInFlight() + client->pendingHits(), 0);
    // The call still logs its names and then a track error, so a missing property does not stop
    // the app from reacting to the tap.
    EXPECT_TRUE(log.contains("category = Memories action = Check Memories Timeline"));
    EXPECT_TRUE(log.contains("track error : "));
    EXPECT_FALSE(stage::Platform::keyValueStore("analytics").value("clientId").has_value());
}
