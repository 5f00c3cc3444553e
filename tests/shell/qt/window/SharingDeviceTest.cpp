/*
 * Runs a whole log-in and post through the app's own window, with loopback servers in place of
 * Facebook's dialog and Graph API. The app opens the log-in page in its web view, a mouse click on
 * the page's link carries the token back, and the post that follows must reach the Graph server
 * with that token. The servers and the client that points to them have to be in place before
 * initFacebook starts the log-in. Pictures of the window are kept along the way.
 */
#include "EngineView.h"
#include "HomeWindow.h"
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/model/business/FacebookDelegate.h"
#include "app/view/modal/ModalWindow.h"
#include "app/view/webscreen/WebNavigationBar.h"
#include "shell/qt/GraphFacebookClient.h"
#include "shell/qt/QtWebView.h"
#include "stage/platform/FacebookClient.h"
#include "support/EnvironmentVariable.h"
#include "support/LoopbackGraphApi.h"
#include "support/Shots.h"

#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// The log-in page hands this out and the Graph server is given the same value, so the last checks
// can tell that the token went all the way through.
const QString TOKEN = QStringLiteral("EAAJdeviceTOKEN0123456789");

// A log-in page on the loopback address, standing in for Facebook's dialog: its
// one link goes back to the address the dialog was given, with a token and the
// dialog's state, as Facebook's does once the user has logged in.
LoopbackHttpServer::Reply logInPage(const LoopbackHttpServer::Request& request)
{
    // The request's path still carries its query string, so it is parsed as a URL.
    const QUrlQuery query(QUrl(QString::fromLatin1(request.path)));
    if (!request.path.startsWith("/dialog/oauth"))
        return { .status = 404 };
    // The answer goes in the fragment, behind the #. The address arrives percent-encoded and is
    // decoded whole before it is built on; the state goes back as it came.
    const QString back = query.queryItemValue("redirect_uri", QUrl::FullyDecoded) + "#access_token=" + TOKEN
        + "&expires_in=5183999&state=" + query.queryItemValue("state");
    // The address holds & between its parameters, so it is escaped before it goes into the href.
    const QByteArray html = "<!DOCTYPE html><html><head><title>Log in</title><meta name='viewport' content='width=device-width'></head>"
                            "<body style='font-family:sans-serif;margin:24px;background:#f0f2f5'>"
                            "<h2 style='color:#1c2b33'>Log in to continue to Bumblekin</h2>"
                            "<p>This loopback page stands in for Facebook's own log-in.</p>"
                            "<a id='continue' href='"
        + back.toHtmlEscaped().toUtf8()
        + "' style='display:block;padding:14px;background:#1877f2;color:#fff;border-radius:6px;text-align:center;"
          "text-decoration:none;font-weight:bold'>Continue</a></body></html>";
    return { .contentType = "text/html; charset=utf-8", .body = html };
}

} // namespace

TEST(SharingDevice, LogsInThroughTheRealWebViewAndPosts)
{
    const EnvironmentVariable appId("BUMBLEKIN_FACEBOOK_APP_ID", "123456789012345");
    HomeWindow home;
    ASSERT_TRUE(home.openAtHome());
    WindowApp& app = *home.app;
    ViewController* root = home.root;
    LoopbackHttpServer dialog(logInPage);
    LoopbackGraphApi graph(TOKEN);
    GraphFacebookClient::Settings settings { .graphUrl = graph.url() };
    settings.login.dialog = dialog.url("/dialog/oauth");
    const auto installed = stage::FacebookClient::install(std::make_shared<GraphFacebookClient>(settings));

    int authenticated = 0;
    const auto listening = EventController::getInstance().on(ApplicationEvent::FACEBOOK_AUTHENTICATION_COMPLETE, [&](stage::Event&) { ++authenticated; });

    FacebookDelegate& facebook = FacebookDelegate::getInstance();
    facebook.initFacebook(app.shell().stage());
    QTest::qWait(700); // the dialog has come in, under the view
    keepShot(app.shell().window().grab().toImage(), "sharing", "connecting-under-the-web-view");
    auto* view = dynamic_cast<QtWebView*>(facebook.webView().get());
    ASSERT_NE(view, nullptr);
    QWebEngineView* widget = engineView(*view);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->page()->title() == "Log in" && !widget->page()->isLoading(); }, 20000));
    // toWindow turns the stage rectangle into window coordinates, so this holds at whatever size
    // the window has.
    EXPECT_EQ(widget->geometry(), app.shell().window().toWindow(QRectF(0, 74, 480, 726)).toRect());
    QTest::qWait(300);
    keepShot(app.shell().window().grab().toImage(), "sharing", "log-in-page");

    // The user follows the page's link back to the app.
    QVariant box;
    bool measured = false;
    widget->page()->runJavaScript("(function(){var r=document.getElementById('continue').getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()",
        [&](const QVariant& value) {
            box = value;
            measured = true;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return measured; }, 10000));
    const QVariantList at = box.toList();
    ASSERT_EQ(at.size(), 2);
    // The focus proxy is the engine's child widget that takes the page's mouse input.
    QTest::mouseClick(widget->focusProxy(), Qt::LeftButton, {}, QPoint(at[0].toInt(), at[1].toInt()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return authenticated == 1; }, 10000));
    // Once logged in, the delegate has let go of its web view, so view and widget must not be
    // relied on from here on.
    EXPECT_EQ(facebook.webView(), nullptr);
    EXPECT_FALSE(facebook.backBar()->visible());
    QTest::qWait(300);
    keepShot(app.shell().window().grab().toImage(), "sharing", "connecting");

    FacebookPostData post;
    post.message = "We've played 1 activity on Bumblekin by Nurtola®.";
    facebook.post(post);
    // The empty test comes first because front() on an empty list is undefined.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->modalWindows().empty() && root->modalWindows().front()->bodyField()->text() == FacebookDelegate::POSTED_TEXT; }, 10000));
    ASSERT_EQ(graph.requests().size(), 1u);
    EXPECT_EQ(graph.requests()[0].field("access_token"), TOKEN);
    EXPECT_EQ(graph.requests()[0].field("message"), post.message);
    QTest::qWait(700);
    keepShot(app.shell().window().grab().toImage(), "sharing", "posted");
}
