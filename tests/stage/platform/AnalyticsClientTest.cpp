/*
 * Runs MeasurementProtocolAnalytics against a LoopbackCollector, a local server that records
 * requests and answers them, fails them or holds them as told. A tracker made by the client turns
 * each call into a hit, which is in flight or waits in the client's queue for a free place.
 * Sending returns at once, so the tests pump events until the counters, the collector or the log
 * show the outcome. A failed delivery becomes a "track error" line in the log, whereas a hit that
 * cannot be accepted throws from the send call itself.
 */
#include "EventPump.h"
#include "LoopbackCollector.h"
#include "stage/core/Log.h"
#include "stage/platform/AnalyticsTracker.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/MeasurementProtocolAnalytics.h"
#include "stage/platform/Platform.h"

#include <QSet>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <stdexcept>

using stage::MeasurementProtocolAnalytics;
using Answer = LoopbackCollector::Answer;

namespace {

const QString PROPERTY = QStringLiteral("UA-58203174-1");

// The names of the form fields, for comparing as a whole: a field too many fails a test just as a
// missing one does. A name sent twice would appear once.
QSet<QString> keysOf(const LoopbackCollector::Request& request)
{
    QSet<QString> keys;
    for (const auto& item : request.fields().queryItems())
        keys.insert(item.first);
    return keys;
}

// The version is fixed here so that tests can compare the field sent for it.
MeasurementProtocolAnalytics::Settings at(const QUrl& endpoint)
{
    MeasurementProtocolAnalytics::Settings settings;
    settings.endpoint = endpoint;
    settings.appVersion = QStringLiteral("2.4");
    return settings;
}

// A port on which nobody listens.
QUrl absentEndpoint()
{
    // Listening without a port number lets the system choose a free one. The port is read while
    // the probe still listens, and the probe closes on return, so a connection to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QUrl(QStringLiteral("http://127.0.0.1:%1/collect").arg(probe.serverPort()));
}

class AnalyticsClientTest : public ::testing::Test {
protected:
    // The storage folder is a setting of the whole process, so each test sets its own and the
    // destructor resets it. Both bodies run while the storage member exists: after it was created
    // and before its folder is deleted.
    AnalyticsClientTest() { stage::Platform::setStorageFolder(storage.path()); }
    ~AnalyticsClientTest() override { stage::Platform::reset(); }

    QTemporaryDir storage;
    stage::LogCapture log;
};

} // namespace

TEST_F(AnalyticsClientTest, HitsCarryTheProtocolFieldsAndOnlyTheStringsPassedIn)
{
    LoopbackCollector collector;
    MeasurementProtocolAnalytics client(at(collector.url()));
    auto tracker = client.createTracker(PROPERTY);
    tracker->sendScreenView(QStringLiteral("Tracking Initialized"));
    // The characters &, =, + and % have a meaning of their own in form data, and Ü is not ASCII.
    // With wrong escaping the text would be split or altered on its way.
    tracker->sendEvent(QStringLiteral("Bath & bubbles = fun + 100%"), QStringLiteral("Play Ü"));
    // Waits for both conditions, because the collector can have a request before the client has
    // its answer.
    ASSERT_TRUE(pumpUntil([&] { return collector.requests().size() == 2 && client.hitsInFlight() == 0; }));

    const auto& screenView = collector.requests()[0];
    const auto& event = collector.requests()[1];
    for (const auto& request : collector.requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/collect");
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(request.field("v"), "1");
        EXPECT_EQ(request.field("tid"), PROPERTY);
        EXPECT_EQ(request.field("an"), "Bumblekin");
        EXPECT_EQ(request.field("av"), "2.4");
    }
    EXPECT_EQ(keysOf(screenView), (QSet<QString> { "v", "tid", "cid", "t", "cd", "an", "av" }));
    EXPECT_EQ(screenView.field("t"), "screenview");
    EXPECT_EQ(screenView.field("cd"), "Tracking Initialized");
    EXPECT_EQ(keysOf(event), (QSet<QString> { "v", "tid", "cid", "t", "ec", "ea", "an", "av" }));
    EXPECT_EQ(event.field("t"), "event");
    EXPECT_EQ(event.field("ec"), "Bath & bubbles = fun + 100%");
    EXPECT_EQ(event.field("ea"), "Play Ü");

    const QString clientId = screenView.field("cid");
    // The id must be a valid UUID and the same in both hits of one client.
    EXPECT_FALSE(QUuid::fromString(clientId).isNull()) << clientId.toStdString();
    EXPECT_EQ(event.field("cid"), clientId);
    EXPECT_FALSE(log.contains("track error"));
}

TEST_F(AnalyticsClientTest, TheClientIdIsKeptInTheStoreAcrossClients)
{
    LoopbackCollector collector;
    {
        // This client ends at the brace, before Platform is reset, so the next one has to find the
        // id in what was stored.
        MeasurementProtocolAnalytics first(at(collector.url()));
        first.createTracker(PROPERTY)->sendEvent("Memories", "Close");
        ASSERT_TRUE(pumpUntil([&] { return first.hitsInFlight() == 0; }));
    }
    stage::Platform::reset(); // the next start reads the store from disk
    MeasurementProtocolAnalytics second(at(collector.url()));
    second.createTracker(PROPERTY)->sendEvent("Memories", "Close");
    ASSERT_TRUE(pumpUntil([&] { return second.hitsInFlight() == 0; }));

    // An empty folder acts as another installation: no id is stored there, so a new one has to be
    // made and saved.
    QTemporaryDir otherInstall;
    stage::Platform::setStorageFolder(otherInstall.path());
    MeasurementProtocolAnalytics third(at(collector.url()));
    third.createTracker(PROPERTY)->sendEvent("Memories", "Close");
    ASSERT_TRUE(pumpUntil([&] { return third.hitsInFlight() == 0; }));

    // Each client waited for its hit to finish before the next one sent, so the requests are in
    // the order of the clients.
    ASSERT_EQ(collector.requests().size(), 3u);
    const QString clientId = collector.requests()[0].field("cid");
    EXPECT_EQ(collector.requests()[1].field("cid"), clientId);
    EXPECT_NE(collector.requests()[2].field("cid"), clientId);
    EXPECT_EQ(stage::Platform::keyValueStore("analytics").value("clientId"), collector.requests()[2].field("cid"));
}

TEST_F(AnalyticsClientTest, AFailedRequestIsATrackErrorLine)
{
    struct Case {
        const char* name;
        Answer answer;
        const char* message;
    };
    // The text for a server error is checked in full. For a closed connection only the prefix is,
    // since the rest depends on how the network error is worded.
    for (const Case& c : { Case { "server error", Answer::ServerError, "track error : the analytics service answered 500 Internal Server Error" },
             Case { "connection closed", Answer::Close, "track error : " } }) {
        SCOPED_TRACE(c.name);
        // The log belongs to the fixture and lives through both cases; without this the count of
        // one below would include the previous case.
        log.clear();
        LoopbackCollector collector(c.answer);
        MeasurementProtocolAnalytics client(at(collector.url()));
        client.createTracker(PROPERTY)->sendEvent("About", "About Page");
        ASSERT_TRUE(pumpUntil([&] { return log.contains("track error : "); }));
        EXPECT_TRUE(log.contains(c.message)) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(pumpUntil([&] { return client.hitsInFlight() == 0; }));
        // Qt may try a closed connection once more, but one hit fails once.
        EXPECT_EQ(log.lines().filter("track error : ").size(), 1);
    }
}

TEST_F(AnalyticsClientTest, NoServerIsATrackErrorLine)
{
    MeasurementProtocolAnalytics client(at(absentEndpoint()));
    client.createTracker(PROPERTY)->sendEvent("About", "About Page");
    ASSERT_TRUE(pumpUntil([&] { return log.contains("track error : "); }));
    EXPECT_TRUE(log.contains("track error : Connection refused")) << log.lines().join('\n').toStdString();
}

TEST_F(AnalyticsClientTest, AnUnansweredRequestTimesOut)
{
    LoopbackCollector collector(Answer::Hold);
    auto settings = at(collector.url());
    // Short enough to keep the test quick. The collector never answers here, so only this limit
    // can end the request.
    settings.timeoutMs = 150;
    MeasurementProtocolAnalytics client(settings);
    client.createTracker(PROPERTY)->sendEvent("About", "About Page");
    ASSERT_TRUE(pumpUntil([&] { return log.contains("track error : "); }));
    EXPECT_EQ(log.lines().filter("track error : "), QStringList { "track error : no answer from the analytics service within 150 ms" });
    // Checked without pumping again: once the line is in the log, the hit no longer takes up a
    // place.
    EXPECT_EQ(client.hitsInFlight(), 0);
}

TEST_F(AnalyticsClientTest, SendingReturnsBeforeTheServerAnswers)
{
    LoopbackCollector collector(Answer::Hold);
    MeasurementProtocolAnalytics client(at(collector.url()));
    auto tracker = client.createTracker(PROPERTY);
    tracker->sendEvent("Generic Activity", "Activity Photo");
    // The server has not even seen the request yet, let alone answered it.
    EXPECT_EQ(client.hitsInFlight(), 1);
    EXPECT_TRUE(collector.requests().empty());

    // The request has now reached the collector, but the hit stays in flight until the answer is
    // released.
    ASSERT_TRUE(pumpUntil([&] { return collector.heldCount() == 1; }));
    EXPECT_EQ(client.hitsInFlight(), 1);
    collector.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return client.hitsInFlight() == 0; }));
    EXPECT_FALSE(log.contains("track error"));
}

TEST_F(AnalyticsClientTest, AFullQueueDropsTheOldestWaitingHit)
{
    LoopbackCollector collector(Answer::Hold);
    auto settings = at(collector.url());
    settings.maxHitsInFlight = 1;
    settings.maxPendingHits = 2;
    MeasurementProtocolAnalytics client(settings);
    auto tracker = client.createTracker(PROPERTY);
    // With one place in flight and two waiting, hit 1 goes out, 2 and 3 wait, and 4 pushes out 2.
    // That is a single drop, with 3 and 4 left waiting.
    for (const char* action : { "1", "2", "3", "4" })
        tracker->sendEvent("Queue", action);
    EXPECT_EQ(client.hitsInFlight(), 1);
    EXPECT_EQ(client.pendingHits(), 2);
    EXPECT_EQ(log.lines().filter("dropped the oldest").size(), 1);

    ASSERT_TRUE(pumpUntil([&] { return collector.heldCount() == 1; }));
    // Set before the release, because the waiting hits are sent as soon as the first one ends and
    // would otherwise be held as well.
    collector.setAnswer(Answer::Ok);
    collector.releaseHeld();
    // Both counters must be zero: between two hits there may be none in flight while one still
    // waits.
    ASSERT_TRUE(pumpUntil([&] { return client.hitsInFlight() == 0 && client.pendingHits() == 0; }));
    QStringList delivered;
    for (const auto& request : collector.requests())
        delivered << request.field("ea");
    EXPECT_EQ(delivered, (QStringList { "1", "3", "4" }));
}

TEST_F(AnalyticsClientTest, AHitOverTheServiceLimitIsRefusedAtOnce)
{
    LoopbackCollector collector;
    MeasurementProtocolAnalytics client(at(collector.url()));
    auto tracker = client.createTracker(PROPERTY);
    // The letter needs no escaping, so the hit is only a little longer than its text and the limit
    // lies between these two lengths.
    EXPECT_NO_THROW(tracker->sendEvent("Long", QString(7000, 'a')));
    EXPECT_THROW(tracker->sendEvent("Long", QString(9000, 'a')), std::length_error);
    // Only the first hit was taken on, whether in flight or waiting. The refused one leaves
    // nothing behind.
    EXPECT_EQ(client.hitsInFlight() + client.pendingHits(), 1);
}

TEST_F(AnalyticsClientTest, ATrackerOutlivingItsClientThrows)
{
    std::unique_ptr<stage::AnalyticsTracker> tracker;
    {
        MeasurementProtocolAnalytics client(at(absentEndpoint()));
        // The caller owns the tracker, so it lives on when the client ends at the brace. It has to
        // notice that and throw instead of reaching for the client.
        tracker = client.createTracker(PROPERTY);
    }
    EXPECT_THROW(tracker->sendEvent("Memories", "Close"), std::runtime_error);
}

TEST_F(AnalyticsClientTest, TheEndpointComesFromTheEnvironmentUnlessGiven)
{
    LoopbackCollector collector;
    const QUrl given = absentEndpoint();
    // The variable is set only while the first two clients are built, which shows that it is read
    // in the constructor and that an endpoint in the settings wins over it. It is removed before
    // the third client, and before any check can leave the test, so that it does not reach other
    // tests.
    qputenv("BUMBLEKIN_ANALYTICS_ENDPOINT", collector.url().toEncoded());
    MeasurementProtocolAnalytics fromEnvironment;
    MeasurementProtocolAnalytics explicitlyGiven(at(given));
    qunsetenv("BUMBLEKIN_ANALYTICS_ENDPOINT");
    MeasurementProtocolAnalytics byDefault;

    EXPECT_EQ(fromEnvironment.endpoint(), collector.url());
    EXPECT_EQ(explicitlyGiven.endpoint(), given);
    EXPECT_EQ(byDefault.endpoint(), QUrl(MeasurementProtocolAnalytics::DEFAULT_ENDPOINT));
    // Sends a hit as well, to show that the address is used and not only reported. This client got
    // no settings, so its version has to come from elsewhere.
    fromEnvironment.createTracker(PROPERTY)->sendScreenView("Tracking Initialized");
    ASSERT_TRUE(pumpUntil([&] { return collector.requests().size() == 1; }));
    EXPECT_FALSE(collector.requests()[0].field("av").isEmpty()); // the build's version
}

TEST_F(AnalyticsClientTest, SupportNeedsAnHttpEndpointAndTlsForHttps)
{
    struct Case {
        const char* endpoint;
        bool supported;
    };
    // Whether https works depends on the Qt in use, so the expected value is asked of QSslSocket.
    // The ftp address has a host but the wrong scheme, and the last one has the right scheme but
    // no host. No hit is sent to any of them.
    for (const Case& c : { Case { "http://127.0.0.1:9/collect", true },
             Case { "https://www.google-analytics.com/collect", QSslSocket::supportsSsl() },
             Case { "ftp://127.0.0.1/collect", false },
             Case { "http:///collect", false } }) {
        SCOPED_TRACE(c.endpoint);
        EXPECT_EQ(MeasurementProtocolAnalytics(at(QUrl(c.endpoint))).supported(), c.supported);
    }
}
