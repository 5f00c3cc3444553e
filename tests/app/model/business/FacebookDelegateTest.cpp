/*
 * Drives sharing from the app's home screen through FacebookDelegate and the device's Facebook
 * client to a Graph API on the loopback interface. The usual path is share(), a turn() in which a
 * kept session is found or a log-in page opens, comeBack() with the state taken from that page,
 * then post() and resultShown(). Outcomes are read from the dialog on screen, the recorded
 * hand-offs, the count of authentications and the requests the server received. Storage and server
 * live outside a run, so a second run can find the session an earlier one kept.
 */
#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/model/business/FacebookDelegate.h"
#include "app/view/modal/ModalWindow.h"
#include "app/view/webscreen/WebNavigationBar.h"
#include "shell/qt/GraphFacebookClient.h"
#include "stage/display/BitmapData.h"
#include "stage/platform/FacebookClient.h"
#include "stage/platform/WebView.h"
#include "support/AppHarness.h"
#include "support/EnvironmentVariable.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/LoopbackGraphApi.h"
#include "support/SavedProfile.h"
#include "support/Shots.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QByteArray APP_ID = "123456789012345";
const QString TOKEN = QStringLiteral("EAAJdelegateTOKEN9876543210fedcba");
const QString REDIRECT = QStringLiteral("https://www.facebook.com/connect/login_success.html");
const QDateTime NOW(QDate(2026, 12, 23), QTime(9, 30));

// One run of the app on its home screen, sharing through the device's Facebook
// client against a loopback Graph API; the storage folder may be an earlier run's.
struct SharingRun {
    SharingRun(LoopbackGraphApi& graph, const QString& storage, QSize size = QSize(480, 800))
        : app(NOW, size, storage)
        , client(std::make_shared<GraphFacebookClient>(GraphFacebookClient::Settings { .graphUrl = graph.url() }))
        , installed(stage::FacebookClient::install(client))
    {
        writeSavedProfile(storage, NOW);
        // DataModel is static and would carry over what an earlier run in this process left, so it
        // is cleared after the profile is written and before the app starts.
        DataModel::reset();
        app.start();
        app.wait(2600);
        // The handler captures this, so a run must stay where it was made for as long as the
        // subscription lives.
        authenticated = EventController::getInstance().on(ApplicationEvent::FACEBOOK_AUTHENTICATION_COMPLETE, [this](stage::Event&) { ++authentications; });
    }

    FacebookDelegate& delegate() { return FacebookDelegate::getInstance(); }
    void share() { delegate().initFacebook(app.shell.stage()); }
    // What share() and a log-in set going is answered in a later turn of the app, not inside the
    // call. Tests need this step before they look at authentications or log-in pages.
    void turn() { app.wait(1); }

    // The dialog on the screen: its body, or "" when none is open.
    QString dialog() const
    {
        const auto& windows = app.viewController()->modalWindows();
        if (windows.empty())
            return {};
        const auto& window = windows.front();
        // A non-fatal check works in a function that returns a value, so each look at the dialog
        // also verifies its title.
        EXPECT_EQ(window->headerField()->text(), FacebookDelegate::SHARING);
        return window->bodyField()->text();
    }
    QStringList buttons() const
    {
        QStringList labels;
        const auto& windows = app.viewController()->modalWindows();
        if (!windows.empty() && windows.front()->buttons())
            for (const auto& button : *windows.front()->buttons())
                labels << button->label() + " " + button->type();
        return labels;
    }
    void tapButton()
    {
        // Needs an open dialog with at least one button, and taps the first. Its centre is
        // measured after the wait, because a position taken while the dialog still moves would
        // miss it.
        const auto& button = (*app.viewController()->modalWindows().front()->buttons())[0];
        app.wait(600); // the dialog has come in
        const QPointF at = button->getBounds(nullptr).center();
        app.shell.stage().pointerPress(at);
        app.shell.stage().pointerRelease(at);
    }
    // The log-in pages the delegate's web view was sent to.
    QStringList logInPages() const
    {
        QStringList pages;
        // The hand-offs of the whole run are searched, so a second log-in adds a second page and
        // back() is the latest. The nine characters cut off are "web-view" and its space.
        for (const QString& line : QString::fromStdString(app.handOffs()).split('\n'))
            if (line.startsWith("web-view https://www.facebook.com/v19.0/dialog/oauth"))
                pages << line.mid(9);
        return pages;
    }
    // Facebook's log-in comes back to the app with a token for the state it was given.
    void comeBack(const QString& state)
    {
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(delegate().webView());
        // The token travels in the part after #, as Facebook's redirect delivers it. The state
        // must be the one from the log-in page for the client to accept the answer.
        delegate().webView()->loadUrl(QUrl(REDIRECT + "#access_token=" + TOKEN + "&expires_in=5183999&state=" + state));
        turn();
    }
    void logIn()
    {
        // Works only on storage without a kept session: with one, no log-in page opens and the
        // check for exactly one page fails.
        share();
        turn();
        ASSERT_EQ(logInPages().size(), 1);
        comeBack(QUrlQuery(QUrl(logInPages().back())).queryItemValue("state"));
        ASSERT_EQ(authentications, 1);
    }
    // Waits for the answer to a post: the result dialog.
    bool resultShown()
    {
        // Either outcome ends the wait, so a wrong one shows up at once in the test's own
        // comparison instead of as a timeout.
        return pumpUntil([&] { return dialog() == FacebookDelegate::POSTED_TEXT || dialog() == FacebookDelegate::NOT_POSTED_TEXT; });
    }
    static FacebookPostData photoPost(const QString& message)
    {
        QImage photo(240, 400, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        FacebookPostData data;
        data.message = message;
        data.image = std::make_shared<stage::BitmapData>(photo);
        return data;
    }
    static FacebookPostData statusPost(const QString& message)
    {
        // The image stays unset, which is what makes the delegate post to the feed instead of to
        // the photos.
        FacebookPostData data;
        data.message = message;
        return data;
    }

    // Members are destroyed in reverse order, so both subscriptions end before the client and the
    // app they refer to.
    AppHarness app;
    std::shared_ptr<GraphFacebookClient> client;
    stage::Subscription installed;
    stage::Subscription authenticated;
    int authentications = 0;
};

struct FacebookDelegateTest : ::testing::Test {
    // The folder and the server outlive the runs a test makes, which lets one run leave a session
    // and requests for the next.
    QTemporaryDir storage;
    LoopbackGraphApi graph { TOKEN };
    // The build's Facebook application id, as the environment gives it.
    EnvironmentVariable appId { "BUMBLEKIN_FACEBOOK_APP_ID", APP_ID };
};

} // namespace

TEST_F(FacebookDelegateTest, AFirstShareLogsInAndASecondFindsTheKeptSession)
{
    {
        // The block ends this run before the later one starts on the same folder; just what was
        // stored carries over.
        SharingRun run(graph, storage.path());
        run.share();
        EXPECT_EQ(run.dialog(), FacebookDelegate::CONNECTING_TEXT);
        EXPECT_EQ(run.buttons(), QStringList({ "Cancel cancel_button" }));
        ASSERT_TRUE(run.delegate().webView());
        EXPECT_TRUE(run.delegate().webView()->shown());
        // The view starts 74 below the top, leaving room for the back bar, and fills the rest: 74
        // + 726 = 800, the height of the stage.
        EXPECT_EQ(run.delegate().webView()->viewPort(), QRect(0, 74, 480, 726));
        EXPECT_TRUE(run.delegate().backBar()->visible());
        EXPECT_EQ(run.delegate().backBar()->parent(), &run.app.shell.stage());

        run.turn();
        ASSERT_EQ(run.logInPages().size(), 1);
        const QUrlQuery dialog(QUrl(run.logInPages().front()));
        EXPECT_EQ(dialog.queryItemValue("client_id"), APP_ID);
        EXPECT_EQ(dialog.queryItemValue("scope", QUrl::FullyDecoded), "publish_stream,user_website,user_status,user_about_me");
        run.comeBack(dialog.queryItemValue("state"));
        EXPECT_EQ(run.authentications, 1);
        EXPECT_EQ(run.delegate().webView(), nullptr);
        EXPECT_FALSE(run.delegate().backBar()->visible());
        // Logging in removes the web view and its bar but not the dialog, which stays until the
        // post is answered.
        EXPECT_EQ(run.dialog(), FacebookDelegate::CONNECTING_TEXT);

        run.delegate().post(SharingRun::photoPost("Splashing together"));
        ASSERT_TRUE(run.resultShown());
        EXPECT_EQ(run.dialog(), FacebookDelegate::POSTED_TEXT);
        EXPECT_EQ(run.buttons(), QStringList({ "OK cancel_button" }));
        ASSERT_EQ(graph.requests().size(), 1u);
        EXPECT_EQ(graph.requests()[0].path, "/v19.0/me/photos");
        EXPECT_EQ(LoopbackGraphApi::parameter(graph.requests()[0], "message"), "Splashing together");
        run.tapButton();
        EXPECT_EQ(run.dialog(), QString());
    }

    SharingRun later(graph, storage.path());
    later.share();
    // The web view is made before it is known whether a session exists. A kept one authenticates
    // in the next turn, and the view goes away without having been sent to a page.
    EXPECT_TRUE(later.delegate().webView());
    later.turn();
    EXPECT_EQ(later.authentications, 1);
    EXPECT_EQ(later.logInPages(), QStringList());
    EXPECT_EQ(later.delegate().webView(), nullptr);
    EXPECT_EQ(later.app.handOffs().find("web-view"), std::string::npos);

    // Without an image: a status post, also of an empty message.
    later.delegate().post(SharingRun::statusPost(""));
    ASSERT_TRUE(later.resultShown());
    EXPECT_EQ(later.dialog(), FacebookDelegate::POSTED_TEXT);
    ASSERT_EQ(graph.requests().size(), 2u);
    EXPECT_EQ(graph.requests()[1].path, "/v19.0/me/feed");
    // Asked separately, because an absent field could also read as empty text; the message has to
    // be sent even when there is nothing in it.
    EXPECT_TRUE(graph.requests()[1].fields().hasQueryItem("message"));
    EXPECT_EQ(graph.requests()[1].field("message"), "");
}

TEST_F(FacebookDelegateTest, APhotoPostSendsItsMessageAlsoWhenEmpty)
{
    SharingRun run(graph, storage.path());
    run.logIn();
    run.delegate().post(SharingRun::photoPost(""));
    ASSERT_TRUE(run.resultShown());
    EXPECT_EQ(run.dialog(), FacebookDelegate::POSTED_TEXT);
    const auto parts = MultipartForm::parse(graph.requests()[0].contentType(), graph.requests()[0].body);
    // The token comes first and the message second, and an empty message still takes up its part.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[1].name, "message");
    EXPECT_EQ(parts[1].data, "");
    EXPECT_EQ(parts[0].data, TOKEN.toUtf8());
}

TEST_F(FacebookDelegateTest, AFailingServerGivesTheFailureDialog)
{
    SharingRun run(graph, storage.path());
    run.logIn();
    graph.setAnswer(LoopbackGraphApi::Answer::ServerError);
    run.delegate().post(SharingRun::statusPost("We've played 1 activity on Bumblekin by Nurtola®."));
    ASSERT_TRUE(run.resultShown());
    EXPECT_EQ(run.dialog(), FacebookDelegate::NOT_POSTED_TEXT);
    EXPECT_EQ(run.buttons(), QStringList({ "OK cancel_button" }));
}

TEST_F(FacebookDelegateTest, CancelDuringAPostShowsNothingWhenTheResultComes)
{
    SharingRun run(graph, storage.path());
    run.logIn();
    // A held request stays unanswered, so Cancel can be tapped while the post is under way.
    // Waiting for heldCount() makes sure it has reached the server by then.
    graph.setAnswer(LoopbackGraphApi::Answer::Hold);
    LogCapture log;
    run.delegate().post(SharingRun::statusPost("Hello"));
    ASSERT_TRUE(pumpUntil([&] { return graph.heldCount() == 1; }));
    run.tapButton(); // Cancel
    EXPECT_EQ(run.dialog(), QString());

    graph.releaseHeld();
    // The log line shows that the client has handled the late result. Without this wait the checks
    // below could pass before there was a result to show. The further 600 leaves time for a wrong
    // dialog to appear.
    ASSERT_TRUE(pumpUntil([&] { return log.contains("POST /me/feed failed"); }));
    run.app.wait(600);
    EXPECT_EQ(run.dialog(), QString());
    EXPECT_TRUE(run.app.viewController()->modalWindows().empty());
}

TEST_F(FacebookDelegateTest, ALateResultOfACancelledShareLeavesTheNextShareAlone)
{
    SharingRun run(graph, storage.path());
    run.logIn();
    graph.setAnswer(LoopbackGraphApi::Answer::Hold);
    LogCapture log;
    run.delegate().post(SharingRun::statusPost("First"));
    ASSERT_TRUE(pumpUntil([&] { return graph.heldCount() == 1; }));
    run.tapButton(); // Cancel

    run.share();
    run.turn();
    // One from logIn() and one from this share, which found the kept session.
    EXPECT_EQ(run.authentications, 2);
    graph.releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return log.contains("POST /me/feed failed"); }));
    // The failure belongs to the cancelled share. If it were taken for this one, the dialog would
    // have changed to the failure text.
    EXPECT_EQ(run.dialog(), FacebookDelegate::CONNECTING_TEXT);
}

TEST_F(FacebookDelegateTest, TheBackButtonClosesTheDialogAndTheViewButTheShareGoesOn)
{
    {
        // Leaves a session in the folder, so the share below can authenticate without a page to
        // log in on.
        SharingRun first(graph, storage.path());
        first.logIn();
    }
    SharingRun run(graph, storage.path());
    run.share();
    const QPointF back = run.delegate().backBar()->backButton()->getBounds(nullptr).center();
    // The press alone closes the dialog, the view and the bar, which is checked before the
    // release. The button's centre is taken beforehand, while the bar still shows.
    run.app.shell.stage().pointerPress(back);
    EXPECT_EQ(run.dialog(), QString());
    EXPECT_EQ(run.delegate().webView(), nullptr);
    EXPECT_FALSE(run.delegate().backBar()->visible());
    run.app.shell.stage().pointerRelease(back);

    // The session still answers although the view is closed, and a post after it ends in a result
    // dialog as usual.
    run.turn();
    EXPECT_EQ(run.authentications, 1);
    run.delegate().post(SharingRun::statusPost("Still going"));
    ASSERT_TRUE(run.resultShown());
    EXPECT_EQ(run.dialog(), FacebookDelegate::POSTED_TEXT);
}

TEST_F(FacebookDelegateTest, ALogInWithoutASessionStartsAnother)
{
    SharingRun run(graph, storage.path());
    run.share();
    run.turn();
    ASSERT_EQ(run.logInPages().size(), 1);
    run.comeBack("0123456789abcdef0123456789abcdef"); // a state this log-in never gave
    EXPECT_EQ(run.authentications, 0);
    // A foreign state yields no session, so the delegate asks again. The new page carries a fresh
    // state, and the view and the dialog stay up meanwhile.
    ASSERT_EQ(run.logInPages().size(), 2);
    EXPECT_NE(QUrlQuery(QUrl(run.logInPages()[0])).queryItemValue("state"), QUrlQuery(QUrl(run.logInPages()[1])).queryItemValue("state"));
    EXPECT_TRUE(run.delegate().webView()->shown());
    EXPECT_EQ(run.dialog(), FacebookDelegate::CONNECTING_TEXT);
}

TEST_F(FacebookDelegateTest, NoLogLineOrHandOffHoldsTheToken)
{
    // Made before the run and outliving it, so the lines written while the app starts and shuts
    // down are searched as well.
    LogCapture log;
    {
        SharingRun run(graph, storage.path());
        run.logIn();
        run.delegate().post(SharingRun::photoPost("A photo"));
        ASSERT_TRUE(run.resultShown());
        graph.setAnswer(LoopbackGraphApi::Answer::ServerError);
        // The second share uses the kept session and then fails, so the error path's messages are
        // covered too.
        run.share();
        run.turn();
        run.delegate().post(SharingRun::statusPost("A status"));
        ASSERT_TRUE(run.resultShown());
        EXPECT_EQ(run.app.handOffs().find(TOKEN.toStdString()), std::string::npos) << run.app.handOffs();
    }
    // An empty log would let the loop below pass without checking a single line.
    EXPECT_FALSE(log.lines().isEmpty());
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(TOKEN)) << line.toStdString();
}

TEST(FacebookDelegateNotSetUp, AShareWithoutAnApplicationIdSaysSoAndOpensNothing)
{
    QTemporaryDir storage;
    LoopbackGraphApi graph { TOKEN };
    // The fixture would set an id, so this test builds its own storage and server. The empty value
    // has to be in place before the run starts.
    const EnvironmentVariable noAppId("BUMBLEKIN_FACEBOOK_APP_ID", "");
    ASSERT_EQ(DataModel::FACEBOOK_APP_ID(), QString());
    SharingRun run(graph, storage.path());
    run.share();
    EXPECT_EQ(run.dialog(), FacebookDelegate::NOT_SET_UP_TEXT);
    EXPECT_EQ(run.buttons(), QStringList({ "OK cancel_button" }));
    EXPECT_EQ(run.delegate().webView(), nullptr);
    // A post with no session behind it must send nothing. The wait and the event processing give a
    // stray request the chance to arrive before the server's list is checked.
    run.delegate().post(SharingRun::statusPost("Hi"));
    run.app.wait(1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(run.authentications, 0);
    EXPECT_TRUE(graph.requests().empty());
    EXPECT_EQ(run.app.handOffs().find("web-view"), std::string::npos);
    run.tapButton();
    EXPECT_EQ(run.dialog(), QString());
}

TEST(FacebookDelegateGuard, OnlyGetInstanceMakesOne)
{
    EXPECT_EQ(&FacebookDelegate::getInstance(), &FacebookDelegate::getInstance());
    try {
        FacebookDelegate other(nullptr);
        // Reached only if the constructor did not throw. The expected exception skips it and is
        // checked below.
        FAIL() << "a second delegate was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You cannot instantiate this class.");
    }
}

TEST_F(FacebookDelegateTest, PicturesOfTheSharingDialogUnderTheBar)
{
    for (const QSize size : { QSize(480, 800), QSize(720, 1280) }) {
        // A fresh folder for each size: with a kept session the second round would have no log-in
        // page to take a state from.
        QTemporaryDir folder;
        SharingRun run(graph, folder.path(), size);
        run.share();
        // Long enough for the dialog to come in, and it also covers the turn in which the log-in
        // page opens.
        run.app.wait(600);
        // Headless, the web view's area shows what lies under it: here the dialog, the back bar above it.
        EXPECT_TRUE(run.delegate().backBar()->visible());
        keepShot(run.app.shell.screenPicture(), "sharing", "logging-in");
        run.comeBack(QUrlQuery(QUrl(run.logInPages().back())).queryItemValue("state"));
        EXPECT_FALSE(run.delegate().backBar()->visible());
        keepShot(run.app.shell.screenPicture(), "sharing", "logged-in");
    }
}
