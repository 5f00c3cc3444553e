/*
 * Drives GraphFacebookClient from log-in to posting against a headless shell and a Graph API
 * served on this machine. No real dialog appears: the shell writes the addresses its web view
 * shows to handOffs, the fixture reads the log-in's state value from there, and a test then loads
 * the address the log-in would come back with. Clients made in one test share its storage folder,
 * so a second client stands for the next run of the app. Session callbacks arrive on a turn of the
 * shell's loop, while calls to the server need real network events, which waitFor pumps.
 */
#include "shell/headless/HeadlessShell.h"
#include "shell/qt/GraphFacebookClient.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"
#include "stage/platform/WebView.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/LoopbackGraphApi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <sstream>

using Session = stage::FacebookClient::Session;
using Result = stage::FacebookClient::Result;

namespace {

const QString APP_ID = QStringLiteral("123456789012345");
const QString TOKEN = QStringLiteral("EAAJtestTOKEN0123456789abcdef");
const QStringList PERMISSIONS { "publish_stream", "user_website", "user_status", "user_about_me" };
const QUrl REDIRECT("https://www.facebook.com/connect/login_success.html");

headless::HeadlessOptions at(const QDateTime& now)
{
    headless::HeadlessOptions o;
    o.now = now;
    return o;
}

struct GraphFacebookClientTest : ::testing::Test {
    void SetUp() override { stage::Platform::setStorageFolder(storage.path()); }

    // Without an address the client talks to the loopback server. A new client learns of an
    // earlier one's session only through the storage folder.
    std::shared_ptr<GraphFacebookClient> client(const QUrl& graphUrl = {})
    {
        return std::make_shared<GraphFacebookClient>(GraphFacebookClient::Settings { .graphUrl = graphUrl.isEmpty() ? graph.url() : graphUrl });
    }
    std::shared_ptr<stage::WebView> view()
    {
        auto made = stage::WebView::create();
        made->setViewPort({ 0, 74, 480, 726 });
        made->attach();
        return made;
    }
    // Moves the loop and the shell's clock on by 1 ms, enough to deliver an answer already queued.
    void turn() { shell.runLoop().advance(1); }

    // What init hands over after a turn of the loop.
    std::optional<Session> initialised(GraphFacebookClient& c)
    {
        // The outer optional says whether the callback ran, the inner one whether it brought a
        // session, so "no session" differs from "no answer".
        std::optional<std::optional<Session>> got;
        c.init(APP_ID, [&](const std::optional<Session>& session) { got = session; });
        EXPECT_FALSE(got) << "init answered from inside the call";
        turn();
        EXPECT_TRUE(got);
        return got ? *got : std::nullopt;
    }
    // The log-in's dialog as the web view was sent to it.
    QUrl dialogShown() const
    {
        const QString lines = QString::fromStdString(handOffs.str());
        // The last entry counts, as a test may log in more than once; the address starts after the
        // 9 characters of the marker and ends with the line.
        const qsizetype at = lines.lastIndexOf("web-view ");
        return at < 0 ? QUrl() : QUrl(lines.mid(at + 9).section('\n', 0, 0));
    }
    // Logs in, the web view coming back with that fragment; what the log-in gave.
    std::optional<std::optional<Session>> logIn(GraphFacebookClient& c, const std::function<QString(const QString& state)>& answer)
    {
        auto in = view();
        std::optional<std::optional<Session>> got;
        // The order matters: login makes the state and sends the view to the dialog, only then can
        // the state be read back, and loading the answer plays the part of Facebook sending the
        // browser back.
        c.login([&](const std::optional<Session>& session) { got = session; }, PERMISSIONS, in);
        const QString state = QUrlQuery(dialogShown()).queryItemValue("state");
        in->loadUrl(QUrl(answer(state)));
        turn();
        // Empty when the log-in is still open after the turn; holds an empty session when it ended
        // without one.
        return got;
    }
    std::optional<Session> loggedIn(GraphFacebookClient& c)
    {
        const auto got = logIn(c, [](const QString& state) { return REDIRECT.toString() + "#access_token=" + TOKEN + "&expires_in=5183999&state=" + state; });
        return got ? *got : std::nullopt;
    }
    static Result waitFor(const std::function<void(stage::FacebookClient::ResultCallback)>& call)
    {
        std::optional<Result> got;
        call([&](const Result& result) { got = result; });
        EXPECT_TRUE(pumpUntil([&] { return got.has_value(); }));
        // If pumpUntil gave up, the check above has failed, and a default Result lets the test go
        // on without reading an empty optional.
        return got.value_or(Result {});
    }

    QTemporaryDir storage;
    // Must stand before shell, which is built with this stream and writes to it throughout the
    // test.
    std::ostringstream handOffs;
    headless::HeadlessShell shell { at(QDateTime(QDate(2026, 12, 23), QTime(9, 30))), handOffs };
    LoopbackGraphApi graph { TOKEN };
};

} // namespace

TEST_F(GraphFacebookClientTest, LogsInThroughFacebooksDialogAndKeepsTheSessionForTheNextRun)
{
    auto first = client();
    EXPECT_EQ(initialised(*first), std::nullopt);
    const auto session = loggedIn(*first);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->accessToken, TOKEN);
    // The expiry was reckoned before logIn's turn moved the clock on by 1 ms, hence the 1 taken
    // off; 5183999 seconds are 5183999000 ms.
    EXPECT_EQ(session->expiresEpochMs, shell.clock().epochMs() - 1 + 5183999000.0);
    EXPECT_EQ(first->accessToken(), TOKEN);

    const QUrl dialog = dialogShown();
    EXPECT_EQ(dialog.adjusted(QUrl::RemoveQuery), QUrl("https://www.facebook.com/v19.0/dialog/oauth"));
    const QUrlQuery query(dialog);
    EXPECT_EQ(query.queryItemValue("client_id"), APP_ID);
    EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), REDIRECT.toString());
    EXPECT_EQ(query.queryItemValue("response_type"), "token");
    EXPECT_EQ(query.queryItemValue("scope", QUrl::FullyDecoded), "publish_stream,user_website,user_status,user_about_me");
    EXPECT_EQ(query.queryItemValue("state").size(), 32);
    // The way back never loads: its fragment holds the token.
    EXPECT_EQ(QString::fromStdString(handOffs.str()).count("web-view "), 1);

    auto nextRun = client();
    const auto kept = initialised(*nextRun);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->accessToken, TOKEN);
    const QString file = stage::Platform::keyValueStore(GraphFacebookClient::SESSION_STORE).path();
    // Masks out reading and writing by the owner; whatever is left, such as reading by group or
    // others, fails, because the file holds the token.
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
        QFileDevice::Permissions {});
}

// These answers come to the right address but lack the matching state or a token. The foreign
// state is 32 characters long like a real one, so its value and not its length must give it away.
// The refusal carries its error and state in the query, not in the fragment.
TEST_F(GraphFacebookClientTest, EveryOtherWayBackEndsTheLogInWithoutASession)
{
    const struct {
        const char* name;
        std::function<QString(const QString&)> answer;
    } cases[] = {
        { "a state of someone else's", [](const QString&) { return REDIRECT.toString() + "#access_token=FORGED&state=0123456789abcdef0123456789abcdef"; } },
        { "no state", [](const QString&) { return REDIRECT.toString() + "#access_token=FORGED"; } },
        { "a refusal", [](const QString& state) { return REDIRECT.toString() + "?error=access_denied&error_reason=user_denied&state=" + state + "#_=_"; } },
        { "no token", [](const QString& state) { return REDIRECT.toString() + "#state=" + state; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto facebook = client();
        initialised(*facebook);
        LogCapture log;
        const auto got = logIn(*facebook, c.answer);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, std::nullopt);
        EXPECT_EQ(facebook->accessToken(), QString());
        // A fresh client reads the store, so this shows that nothing was saved either.
        EXPECT_EQ(initialised(*client()), std::nullopt);
        EXPECT_FALSE(log.contains("FORGED"));
    }
}

// Another host, http in place of https, and a path that only begins like the expected one: each
// carries the right state, so the address alone must keep it from ending the log-in.
TEST_F(GraphFacebookClientTest, OnlyTheExpectedAddressIsTheWayBack)
{
    auto facebook = client();
    initialised(*facebook);
    for (const QString& elsewhere : { QString("https://evil.example/connect/login_success.html"), QString("http://www.facebook.com/connect/login_success.html"),
             QString("https://www.facebook.com/connect/login_success.html.evil.example/") }) {
        SCOPED_TRACE(elsewhere.toStdString());
        // Emptied so that the count below covers this round only.
        handOffs.str({});
        const auto got = logIn(*facebook, [&](const QString& state) { return elsewhere + "#access_token=STOLEN&state=" + state; });
        // An ordinary page of the log-in: shown, and the log-in goes on.
        EXPECT_FALSE(got);
        EXPECT_NE(QString::fromStdString(handOffs.str()).count("web-view "), 0);
    }
}

TEST_F(GraphFacebookClientTest, AnExpiredOrOtherAppsSessionIsNotFound)
{
    auto facebook = client();
    initialised(*facebook);
    ASSERT_TRUE(logIn(*facebook, [](const QString& state) { return REDIRECT.toString() + "#access_token=" + TOKEN + "&expires_in=60&state=" + state; }));
    EXPECT_TRUE(initialised(*client()));
    // expires_in is in seconds and advance in milliseconds: 61000 ms goes past the 60 s without
    // any real waiting.
    shell.runLoop().advance(61000);
    EXPECT_EQ(initialised(*client()), std::nullopt);

    std::optional<std::optional<Session>> other;
    auto otherApp = client();
    // Called directly because initialised() passes APP_ID.
    otherApp->init("999999999999999", [&](const std::optional<Session>& session) { other = session; });
    turn();
    ASSERT_TRUE(other);
    EXPECT_EQ(*other, std::nullopt);
}

TEST_F(GraphFacebookClientTest, APhotoPostIsAMultipartUploadOfTheFourParameters)
{
    auto facebook = client();
    initialised(*facebook);
    ASSERT_TRUE(loggedIn(*facebook));
    QImage photo(120, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const Result result = waitFor([&](auto done) {
        // fileName goes out as a part of its own and also names the image part, as the checks on
        // parts[2] and parts[3] show.
        facebook->api("/me/photos", { { "access_token", facebook->accessToken() }, { "message", "Bath time & bubbles" }, { "fileName", "FILE_NAME" }, { "image", photo } },
            "POST", done);
    });
    ASSERT_TRUE(result.success) << result.failure.toStdString();
    EXPECT_EQ(result.success->value("post_id").toString(), "2002_1001");

    ASSERT_EQ(graph.requests().size(), 1u);
    const auto& request = graph.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v19.0/me/photos");
    const QList<MultipartForm::Part> parts = MultipartForm::parse(request.contentType(), request.body);
    QList<QByteArray> names;
    for (const auto& part : parts)
        names << part.name;
    EXPECT_EQ(names, QList<QByteArray>({ "access_token", "message", "fileName", "image" }));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0].data, TOKEN.toUtf8());
    EXPECT_EQ(parts[1].data, "Bath time & bubbles");
    EXPECT_EQ(parts[2].data, "FILE_NAME");
    EXPECT_EQ(parts[3].fileName, "FILE_NAME");
    EXPECT_EQ(parts[3].contentType, "image/jpeg");
    // JPEG loses detail, so the decoded picture is compared by size and not by pixels.
    EXPECT_EQ(QImage::fromData(parts[3].data, "JPG").size(), photo.size());
}

TEST_F(GraphFacebookClientTest, AStatusPostIsAFormWithTheSessionsToken)
{
    auto facebook = client();
    initialised(*facebook);
    ASSERT_TRUE(loggedIn(*facebook));
    // The caller passes no token; the client adds the one of its session.
    const Result result = waitFor([&](auto done) { facebook->postData("/me/feed", { { "message", "" } }, done); });
    ASSERT_TRUE(result.success) << result.failure.toStdString();
    ASSERT_EQ(graph.requests().size(), 1u);
    const auto& request = graph.requests().front();
    EXPECT_EQ(request.path, "/v19.0/me/feed");
    EXPECT_EQ(request.contentType(), "application/x-www-form-urlencoded");
    // hasQueryItem tells a message sent empty from one left out.
    EXPECT_TRUE(request.fields().hasQueryItem("message"));
    EXPECT_EQ(request.field("message"), "");
    EXPECT_EQ(request.field("access_token"), TOKEN);
}

TEST_F(GraphFacebookClientTest, FailuresAreFailureResultsAndATokenFacebookRefusesIsForgotten)
{
    auto facebook = client();
    initialised(*facebook);
    ASSERT_TRUE(loggedIn(*facebook));
    // Started after the log-in, so it gathers what the failing calls log; the token may not be in
    // it.
    LogCapture log;

    graph.setAnswer(LoopbackGraphApi::Answer::ServerError);
    Result result = waitFor([&](auto done) { facebook->postData("/me/feed", { { "message", "Hi" } }, done); });
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.failure.contains("An unexpected error has occurred.")) << result.failure.toStdString();
    EXPECT_TRUE(initialised(*client())) << "a failure that is not about the token keeps the session";

    graph.setAnswer(LoopbackGraphApi::Answer::Speak);
    // The server was given only TOKEN, so it refuses this one, and the stored session is dropped
    // although it holds the other token.
    result = waitFor([&](auto done) { facebook->api("/me/photos", { { "access_token", "EAAJrevokedTOKEN" }, { "message", "Hi" } }, "POST", done); });
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.failure.contains("190"));
    EXPECT_EQ(initialised(*client()), std::nullopt);

    // Nothing listens on this port, so the failure comes from the connection and not from an
    // answer.
    auto nobody = client(QUrl(QStringLiteral("http://127.0.0.1:%1/v19.0").arg(LoopbackHttpServer::unusedPort())));
    result = waitFor([&](auto done) { nobody->postData("/me/feed", {}, done); });
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.failure.isEmpty());

    const std::size_t asked = graph.requests().size();
    // Plain http to a host other than this machine must fail, unlike the loopback addresses used
    // elsewhere.
    auto inTheClear = client(QUrl("http://graph.example.com/v19.0"));
    result = waitFor([&](auto done) {
        inTheClear->postData("/me/feed", { { "message", "Hi" } }, done);
        // Moves the shell's loop on before the wait, so that an answer queued there is delivered.
        turn();
    });
    EXPECT_FALSE(result.success);
    EXPECT_EQ(graph.requests().size(), asked);

    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(TOKEN)) << line.toStdString();
}

TEST_F(GraphFacebookClientTest, ARedirectIsAFailureAndTheCallCarryingTheTokenIsNeverSentOn)
{
    // Answers as a successful post would, so a client that followed the redirect would report
    // success and be caught.
    LoopbackHttpServer elsewhere([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Reply { .contentType = "application/json", .body = R"({"id":"2002_3003","post_id":"2002_1001"})" };
    });
    int status = 0;
    LoopbackHttpServer redirecting([&](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::Reply { .status = status, .location = elsewhere.url(QString::fromLatin1(request.path)).toEncoded() };
    });
    auto facebook = client(redirecting.url(LoopbackGraphApi::VERSION));
    initialised(*facebook);
    ASSERT_TRUE(loggedIn(*facebook));
    QImage photo(40, 40, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    LogCapture log;

    const struct {
        const char* name;
        std::function<void(stage::FacebookClient::ResultCallback)> call;
    } calls[] = {
        { "a status post", [&](auto done) { facebook->postData("/me/feed", { { "message", "Hi" } }, done); } },
        { "a photo post", [&](auto done) { facebook->api("/me/photos", { { "message", "Hi" }, { "image", photo } }, "POST", done); } },
        { "a query", [&](auto done) { facebook->api("/me", {}, "GET", done); } },
    };
    // Clients that follow redirects commonly turn a POST into a GET on 301, 302 or 303, but repeat
    // it with its body, and so the token, on 307 and 308.
    for (const int redirect : { 301, 302, 303, 307, 308 }) {
        status = redirect;
        for (const auto& call : calls) {
            SCOPED_TRACE(call.name);
            SCOPED_TRACE(redirect);
            const Result result = waitFor(call.call);
            EXPECT_FALSE(result.success);
            EXPECT_TRUE(result.failure.contains(QString::number(redirect))) << result.failure.toStdString();
        }
    }
    // Five codes by three calls, each sent once; a retry would raise the count.
    EXPECT_EQ(redirecting.requests().size(), 15u);
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_TRUE(initialised(*client())) << "a redirect says nothing about the token";
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(TOKEN)) << line.toStdString();
}
