/*
 * Tests the analytics client by letting it send real HTTP requests to a LoopbackCollector and
 * reading back what arrived. One client class serves two protocols, form-encoded hits for UA
 * properties and JSON events for G- measurement ids, chosen by the property id in its settings.
 * Sending only queues work, so tests pump the event loop until the collector has the requests or
 * the client reports nothing in flight. Failures are expected as "track error" lines in the
 * captured log, while refused arguments throw at the call. The client id lives in a key-value
 * store on disk, which the fixture points to a fresh folder for each test.
 */
#include "shell/qt/Ga4EventTracker.h"
#include "shell/qt/MeasurementProtocolAnalytics.h"
#include "stage/platform/AnalyticsTracker.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/LoopbackCollector.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QUuid>
#include <gtest/gtest.h>
#include <stdexcept>

using Answer = LoopbackCollector::Answer;

namespace {

// Ids of nobody's property.
const QString PROPERTY = QStringLiteral("UA-00000000-1");
const QString MEASUREMENT_ID = QStringLiteral("G-TEST000000");
// Uses letters, digits, a hyphen and an underscore, all of which a usable secret may contain.
const QString API_SECRET = QStringLiteral("not-a-real-secret_0123");

// A set, so the order of the form fields doesn't matter but an extra or missing one does.
QSet<QString> keysOf(const LoopbackCollector::Request& request)
{
    QSet<QString> keys;
    for (const auto& item : request.fields().queryItems())
        keys.insert(item.first);
    return keys;
}

// Passing an empty endpoint leaves the choice to the client: the environment variable if set, else
// its built-in address.
MeasurementProtocolAnalytics::Settings at(const QUrl& endpoint, const QString& propertyId = PROPERTY)
{
    MeasurementProtocolAnalytics::Settings settings;
    settings.propertyId = propertyId;
    settings.endpoint = endpoint;
    settings.appVersion = QStringLiteral("2.4");
    return settings;
}

// The same settings with a G- id and a secret, which together select the JSON protocol.
MeasurementProtocolAnalytics::Settings ga4At(const QUrl& endpoint)
{
    MeasurementProtocolAnalytics::Settings settings = at(endpoint, MEASUREMENT_ID);
    settings.apiSecret = API_SECRET;
    return settings;
}

// A body that isn't a JSON object gives an empty one, so the checks on its members fail.
QJsonObject jsonOf(const LoopbackCollector::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// A port on which nobody listens.
QUrl absentEndpoint()
{
    // Listening without a port number makes the system pick a free one. The probe closes on
    // return, so connecting to the port is then refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QUrl(QStringLiteral("http://127.0.0.1:%1/collect").arg(probe.serverPort()));
}

class AnalyticsClientTest : public ::testing::Test {
protected:
    // Has to run before a test touches the store. The destructor body runs before the members are
    // destroyed, so the platform lets go of the folder before QTemporaryDir deletes it.
    AnalyticsClientTest() { stage::Platform::setStorageFolder(storage.path()); }
    ~AnalyticsClientTest() override { stage::Platform::reset(); }

    QTemporaryDir storage;
    LogCapture log;
};

} // namespace

TEST_F(AnalyticsClientTest, HitsCarryTheProtocolFieldsAndOnlyTheStringsPassedIn)
{
    LoopbackCollector collector;
    MeasurementProtocolAnalytics client(at(collector.url()));
    auto tracker = client.createTracker(PROPERTY);
    tracker->sendScreenView(QStringLiteral("Tracking Initialized"));
    // The ampersand, equals sign, plus and percent would split or change the form fields if they
    // were not escaped, and the umlaut checks the UTF-8 encoding.
    tracker->sendEvent(QStringLiteral("Bath & bubbles = fun + 100%"), QStringLiteral("Play Ü"));
    // Waits for the replies as well as the requests; otherwise the final check for error lines
    // could run before an error is logged.
    ASSERT_TRUE(pumpUntil([&] { return collector.requests().size() == 2 && client.hitsInFlight() == 0; }));

    const auto& screenView = collector.requests()[0];
    const auto& event = collector.requests()[1];
    for (const auto& request : collector.requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/collect");
        EXPECT_EQ(request.contentType(), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.field("v"), "1");
        EXPECT_EQ(request.field("tid"), PROPERTY);
        EXPECT_EQ(request.field("an"), "Bumblekin");
        EXPECT_EQ(request.field("av"), "2.4");
    }
    // Compares the complete set of keys, so any additional piece of data sent along makes the test
    // fail.
    EXPECT_EQ(keysOf(screenView), (QSet<QString> { "v", "tid", "cid", "t", "cd", "an", "av" }));
    EXPECT_EQ(screenView.field("t"), "screenview");
    EXPECT_EQ(screenView.field("cd"), "Tracking Initialized");
    EXPECT_EQ(keysOf(event), (QSet<QString> { "v", "tid", "cid", "t", "ec", "ea", "an", "av" }));
    EXPECT_EQ(event.field("t"), "event");
    EXPECT_EQ(event.field("ec"), "Bath & bubbles = fun + 100%");
    EXPECT_EQ(event.field("ea"), "Play Ü");

    const QString clientId = screenView.field("cid");
    // The id has to parse as a UUID, and both hits of the client must carry the same one.
    EXPECT_FALSE(QUuid::fromString(clientId).isNull()) << clientId.toStdString();
    EXPECT_EQ(event.field("cid"), clientId);
    EXPECT_FALSE(log.contains("track error"));
}

TEST_F(AnalyticsClientTest, TheClientIdIsKeptInTheStoreAcrossClients)
{
    LoopbackCollector collector;
    {
        // The inner scope ends the first client before the platform is reset, as at the end of a
        // run.
        MeasurementProtocolAnalytics first(at(collector.url()));
        first.createTracker(PROPERTY)->sendEvent("Memories", "Close");
        ASSERT_TRUE(pumpUntil([&] { return first.hitsInFlight() == 0; }));
    }
    stage::Platform::reset(); // the next start reads the store from disk
    MeasurementProtocolAnalytics second(at(collector.url()));
    second.createTracker(PROPERTY)->sendEvent("Memories", "Close");
    ASSERT_TRUE(pumpUntil([&] { return second.hitsInFlight() == 0; }));

    // A different storage folder plays the part of another installation, which must get an id of
    // its own.
    QTemporaryDir otherInstall;
    stage::Platform::setStorageFolder(otherInstall.path());
    MeasurementProtocolAnalytics third(at(collector.url()));
    third.createTracker(PROPERTY)->sendEvent("Memories", "Close");
    ASSERT_TRUE(pumpUntil([&] { return third.hitsInFlight() == 0; }));

    ASSERT_EQ(collector.requests().size(), 3u);
    const QString clientId = collector.requests()[0].field("cid");
    EXPECT_EQ(collector.requests()[1].field("cid"), clientId);
    EXPECT_NE(collector.requests()[2].field("cid"), clientId);
    // The id that was sent is also the one stored for the next start.
    EXPECT_EQ(stage::Platform::keyValueStore("analytics").value("clientId"), collector.requests()[2].field("cid"));
}

TEST_F(AnalyticsClientTest, AFailedRequestIsATrackErrorLine)
{
    struct Case {
        const char* name;
        Answer answer;
        const char* message;
    };
    // The status line of a 500 answer is predictable, so its full message is checked. The wording
    // for a dropped connection comes from the network layer, so there only the prefix is.
    for (const Case& c : { Case { "server error", Answer::ServerError, "track error : the analytics service answered 500 Internal Server Error" },
             Case { "connection closed", Answer::Close, "track error : " } }) {
        SCOPED_TRACE(c.name);
        // The captured log belongs to the fixture and spans both rounds; without clearing it, the
        // line of the first case would satisfy the second.
        log.clear();
        LoopbackCollector collector(c.answer);
        MeasurementProtocolAnalytics client(at(collector.url()));
        client.createTracker(PROPERTY)->sendEvent("About", "About Page");
        ASSERT_TRUE(pumpUntil([&] { return log.contains("track error : "); }));
        EXPECT_TRUE(log.contains(c.message)) << log.lines().join('\n').toStdString();
        // The hit must also leave the in-flight count after a failure, or failed hits would use up
        // the places for later ones.
        EXPECT_TRUE(pumpUntil([&] { return client.hitsInFlight() == 0; }));
        // Qt may try a closed connection once more, but one hit fails once.
        EXPECT_EQ(log.lines().filter("track error : ").size(), 1);
    }
}

TEST_F(AnalyticsClientTest, NoServerIsATrackErrorLine)
{
    // Nothing listens at this address, so the failure comes from the connection attempt and not
    // from an answer.
    MeasurementProtocolAnalytics client(at(absentEndpoint()));
    client.createTracker(PROPERTY)->sendEvent("About", "About Page");
    ASSERT_TRUE(pumpUntil([&] { return log.contains("track error : "); }));
    EXPECT_TRUE(log.contains("track error : Connection refused")) << log.lines().join('\n').toStdString();
}

TEST_F(AnalyticsClientTest, AnUnansweredRequestTimesOut)
{
    LoopbackCollector collector(Answer::Hold);
    auto settings = at(collector.url());
    // Short enough to keep the test quick; the collector holds the request and would never answer
    // by itself.
    settings.timeoutMs = 150;
    MeasurementProtocolAnalytics client(settings);
    client.createTracker(PROPERTY)->sendEvent("About", "About Page");
    ASSERT_TRUE(pumpUntil([&] { return log.contains("track error : "); }));
    // Comparing the whole list shows that giving up on the request logs one line, with no second
    // one for the aborted reply.
    EXPECT_EQ(log.lines().filter("track error : "), QStringList { "track error : no answer from the analytics service within 150 ms" });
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
    // The event loop has not run since the call, so the request can't have reached the collector.
    EXPECT_TRUE(collector.requests().empty());

    // Now the request has arrived but is being held, so the hit still counts as in flight until
    // releaseHeld() lets the answer go.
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
    // One hit may be under way and two may wait. "1" goes out at once, "2" and "3" fill the queue,
    // and "4" pushes out "2", the oldest one waiting.
    settings.maxHitsInFlight = 1;
    settings.maxPendingHits = 2;
    MeasurementProtocolAnalytics client(settings);
    auto tracker = client.createTracker(PROPERTY);
    for (const char* action : { "1", "2", "3", "4" })
        tracker->sendEvent("Queue", action);
    EXPECT_EQ(client.hitsInFlight(), 1);
    EXPECT_EQ(client.pendingHits(), 2);
    EXPECT_EQ(log.lines().filter("dropped the oldest").size(), 1);

    ASSERT_TRUE(pumpUntil([&] { return collector.heldCount() == 1; }));
    // Has to come before the release: once "1" is answered the waiting hits go out, and under Hold
    // they would be held as well and the queue would never drain.
    collector.setAnswer(Answer::Ok);
    collector.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return client.hitsInFlight() == 0 && client.pendingHits() == 0; }));
    QStringList delivered;
    for (const auto& request : collector.requests())
        delivered << request.field("ea");
    // "2" is missing, and the remaining hits keep the order in which they were sent.
    EXPECT_EQ(delivered, (QStringList { "1", "3", "4" }));
}

TEST_F(AnalyticsClientTest, AHitOverTheServiceLimitIsRefusedAtOnce)
{
    LoopbackCollector collector;
    MeasurementProtocolAnalytics client(at(collector.url()));
    auto tracker = client.createTracker(PROPERTY);
    // The limit lies between these two lengths. The longer hit throws inside the call, before
    // anything is queued, so the caller learns of it directly.
    EXPECT_NO_THROW(tracker->sendEvent("Long", QString(7000, 'a')));
    EXPECT_THROW(tracker->sendEvent("Long", QString(9000, 'a')), std::length_error);
    // The sum is used because it doesn't matter here whether the accepted hit is waiting or
    // already under way.
    EXPECT_EQ(client.hitsInFlight() + client.pendingHits(), 1);
}

TEST_F(AnalyticsClientTest, ATrackerOutlivingItsClientThrows)
{
    std::unique_ptr<stage::AnalyticsTracker> tracker;
    {
        // The client ends with this scope while the tracker lives on. The tracker has to notice
        // this and throw instead of reaching for a destroyed client.
        MeasurementProtocolAnalytics client(at(absentEndpoint()));
        tracker = client.createTracker(PROPERTY);
    }
    EXPECT_THROW(tracker->sendEvent("Memories", "Close"), std::runtime_error);
}

TEST_F(AnalyticsClientTest, TheEndpointComesFromTheEnvironmentUnlessGiven)
{
    LoopbackCollector collector;
    const QUrl given = absentEndpoint();
    // Set only while the first two clients are built. The first still reports the collector after
    // the variable is gone, so it is read at construction; the second shows that an explicit
    // endpoint wins over it.
    qputenv("BUMBLEKIN_ANALYTICS_ENDPOINT", collector.url().toEncoded());
    MeasurementProtocolAnalytics fromEnvironment(at(QUrl()));
    MeasurementProtocolAnalytics explicitlyGiven(at(given));
    // Must happen before the next two clients are built, or they would pick up the collector
    // instead of their defaults. It also keeps the variable from reaching other tests in this
    // process.
    qunsetenv("BUMBLEKIN_ANALYTICS_ENDPOINT");
    MeasurementProtocolAnalytics byDefault(at(QUrl()));
    MeasurementProtocolAnalytics ga4ByDefault(ga4At(QUrl()));

    EXPECT_EQ(fromEnvironment.endpoint(), collector.url());
    EXPECT_EQ(explicitlyGiven.endpoint(), given);
    EXPECT_EQ(byDefault.endpoint(), QUrl(MeasurementProtocolAnalytics::DEFAULT_ENDPOINT));
    EXPECT_EQ(ga4ByDefault.endpoint(), QUrl(MeasurementProtocolAnalytics::GA4_ENDPOINT));
    // Sends a hit to show that the address from the environment is really used and not just
    // reported.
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
    // Whether https counts as supported depends on whether Qt finds a TLS library at run time, so
    // the expected value is asked of QSslSocket. The last address has the right scheme but no
    // host.
    for (const Case& c : { Case { "http://127.0.0.1:9/collect", true },
             Case { "https://www.google-analytics.com/collect", QSslSocket::supportsSsl() },
             Case { "ftp://127.0.0.1/collect", false },
             Case { "http:///collect", false } }) {
        SCOPED_TRACE(c.endpoint);
        EXPECT_EQ(MeasurementProtocolAnalytics(at(QUrl(c.endpoint))).supported(), c.supported);
    }
}

TEST_F(AnalyticsClientTest, SupportNeedsAPropertyAndForGa4ItsApiSecret)
{
    struct Case {
        const char* propertyId;
        const char* apiSecret;
        bool supported;
    };
    // A UA id needs its final number but no secret. A G- id needs a secret, and one with spaces or
    // a question mark is refused. A secret without a property is not enough.
    for (const Case& c : { Case { "", "", false }, Case { "", "not-a-real-secret", false }, Case { "UA-00000000", "", false },
             Case { "UA-00000000-1", "", true }, Case { "G-TEST000000", "", false }, Case { "G-TEST000000", "not a secret?", false },
             Case { "G-TEST000000", "not-a-real-secret_0123", true } }) {
        SCOPED_TRACE(std::string(c.propertyId) + " / " + c.apiSecret);
        auto settings = at(QUrl("http://127.0.0.1:9/collect"), c.propertyId);
        // Set after at(), which leaves the secret empty.
        settings.apiSecret = c.apiSecret;
        EXPECT_EQ(MeasurementProtocolAnalytics(settings).supported(), c.supported);
    }
}

TEST_F(AnalyticsClientTest, ATrackerIsMadeOnlyForTheClientsOwnProperty)
{
    LoopbackCollector collector;
    MeasurementProtocolAnalytics client(ga4At(collector.url()));
    // Another G- id, a UA id and an empty one are all refused, since the client was set up for a
    // single property.
    for (const char* other : { "G-OTHER00000", "UA-00000000-1", "" }) {
        SCOPED_TRACE(other);
        EXPECT_THROW(client.createTracker(other), std::invalid_argument);
    }
    // Neither building the client nor a refused tracker may create and store an id.
    EXPECT_FALSE(stage::Platform::keyValueStore("analytics").value("clientId").has_value());
}

TEST_F(AnalyticsClientTest, Ga4EventsCarryTheKeptClientIdAndOnlyTheStringsPassedIn)
{
    LoopbackCollector collector;
    MeasurementProtocolAnalytics client(ga4At(collector.url()));
    auto tracker = client.createTracker(MEASUREMENT_ID);
    tracker->sendScreenView(QStringLiteral("Tracking Initialized"));
    // The quotation marks check the JSON escaping; the other characters must arrive unchanged too.
    tracker->sendEvent(QStringLiteral("Bath & bubbles = \"fun\" + 100%"), QStringLiteral("Play Ü"));
    ASSERT_TRUE(pumpUntil([&] { return collector.requests().size() == 2 && client.hitsInFlight() == 0; }));

    const QString clientId = stage::Platform::keyValueStore("analytics").value("clientId").value_or(QString());
    EXPECT_FALSE(QUuid::fromString(clientId).isNull()) << clientId.toStdString();
    // A letter followed by at most 39 letters, digits or underscores, so at most 40 characters in
    // all.
    static const QRegularExpression eventName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,39}$"));
    for (const auto& request : collector.requests()) {
        EXPECT_EQ(request.method, "POST");
        // The collector's path includes the query string, so it is parsed as a URL to separate the
        // two.
        const QUrl url(QString::fromUtf8(request.path));
        EXPECT_EQ(url.path(), "/collect");
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItemValue("measurement_id"), MEASUREMENT_ID);
        EXPECT_EQ(query.queryItemValue("api_secret"), API_SECRET);
        // Exactly the id and the secret, with nothing else put into the address.
        EXPECT_EQ(query.queryItems().size(), 2);
        EXPECT_EQ(request.contentType(), "application/json");

        const QJsonObject body = jsonOf(request);
        // QJsonObject returns its keys sorted, so the comparison doesn't depend on the order in
        // which they were written.
        EXPECT_EQ(body.keys(), (QStringList { "client_id", "events" }));
        EXPECT_EQ(body.value("client_id").toString(), clientId);
        ASSERT_EQ(body.value("events").toArray().size(), 1);
        const QJsonObject event = body.value("events").toArray().first().toObject();
        EXPECT_EQ(event.keys(), (QStringList { "name", "params" }));
        EXPECT_TRUE(eventName.match(event.value("name").toString()).hasMatch()) << event.value("name").toString().toStdString();
    }
    const QJsonObject screenView = jsonOf(collector.requests()[0]).value("events").toArray().first().toObject();
    EXPECT_EQ(screenView.value("name").toString(), "screen_view");
    // Comparing the whole object means that an extra parameter fails the test as surely as a wrong
    // value.
    EXPECT_EQ(screenView.value("params").toObject(), (QJsonObject { { "screen_name", "Tracking Initialized" } }));
    const QJsonObject event = jsonOf(collector.requests()[1]).value("events").toArray().first().toObject();
    EXPECT_EQ(event.value("name").toString(), Ga4EventTracker::EVENT_NAME);
    EXPECT_EQ(event.value("params").toObject(),
        (QJsonObject { { "event_category", "Bath & bubbles = \"fun\" + 100%" }, { "event_action", "Play Ü" } }));
    EXPECT_FALSE(log.contains("track error"));
}

TEST_F(AnalyticsClientTest, Ga4ParameterValuesAreCutToTheServiceLimit)
{
    LoopbackCollector collector;
    MeasurementProtocolAnalytics client(ga4At(collector.url()));
    auto tracker = client.createTracker(MEASUREMENT_ID);
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // Exactly at the limit, so it has to arrive uncut.
    tracker->sendScreenView(QString(100, 's'));
    // The category is 50 units too long. The action has 99 + 2 = 101 units, so a plain cut at 100
    // would leave the first half of a surrogate pair at the end.
    tracker->sendEvent(QString(150, 'c'), QString(99, 'a') + smile);
    ASSERT_TRUE(pumpUntil([&] { return collector.requests().size() == 2 && client.hitsInFlight() == 0; }));

    const auto params = [&](int i) { return jsonOf(collector.requests()[i]).value("events").toArray().first().toObject().value("params").toObject(); };
    EXPECT_EQ(params(0).value("screen_name").toString(), QString(100, 's'));
    EXPECT_EQ(params(1).value("event_category").toString(), QString(100, 'c'));
    // The smile would be cut in half at 100, so it goes whole.
    EXPECT_EQ(params(1).value("event_action").toString(), QString(99, 'a'));
}

// The secret travels in the request address, so an error message that quotes the address would put
// it in the log. Each way of failing is tried, since each may word its message differently.
TEST_F(AnalyticsClientTest, TheApiSecretIsInNoDebugLine)
{
    struct Case {
        const char* name;
        Answer answer;
        int timeoutMs;
    };
    for (const Case& c : { Case { "server error", Answer::ServerError, 10000 }, Case { "connection closed", Answer::Close, 10000 },
             Case { "no answer", Answer::Hold, 150 } }) {
        SCOPED_TRACE(c.name);
        log.clear();
        LoopbackCollector collector(c.answer);
        auto settings = ga4At(collector.url());
        settings.timeoutMs = c.timeoutMs;
        MeasurementProtocolAnalytics client(settings);
        client.createTracker(MEASUREMENT_ID)->sendEvent("About", "About Page");
        // Waiting for the hit to finish as well lets lines logged after the first error be
        // searched too.
        ASSERT_TRUE(pumpUntil([&] { return log.contains("track error : ") && client.hitsInFlight() == 0; }));
        EXPECT_FALSE(log.lines().join('\n').contains(API_SECRET)) << log.lines().join('\n').toStdString();
    }
    // A refused connection needs an address without a collector, so this case stands outside the
    // loop.
    MeasurementProtocolAnalytics refused(ga4At(absentEndpoint()));
    // Drops the lines of the last round, which would otherwise end the wait below at once.
    log.clear();
    refused.createTracker(MEASUREMENT_ID)->sendEvent("About", "About Page");
    ASSERT_TRUE(pumpUntil([&] { return log.contains("track error : "); }));
    EXPECT_FALSE(log.lines().join('\n').contains(API_SECRET)) << log.lines().join('\n').toStdString();
}
