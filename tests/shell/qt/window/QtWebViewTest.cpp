/*
 * Loads pages into the real web view in a shown window and checks where it sits, which links it
 * follows and what it shows when a site does not answer. The pages come from a loopback server, so
 * no outside network is needed. Each test takes a view from view(), loads an address, waits for
 * the page's title and then clicks or reads the page through scripts; the view's location changes
 * gather in visited.
 */
#include "EngineView.h"
#include "shell/qt/DeviceShell.h"
#include "shell/qt/QtWebView.h"
#include "stage/platform/LocationChangeEvent.h"
#include "stage/platform/Platform.h"
#include "stage/platform/UrlLauncher.h"
#include "stage/platform/WebView.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Two pages that link to each other, to a mail address and to a phone number.
LoopbackHttpServer::Reply page(const LoopbackHttpServer::Request& request)
{
    // Every path other than /second gets the First page, so the titles tell a test which page is
    // showing.
    const QByteArray title = request.path == "/second" ? "Second" : "First";
    const QByteArray html = "<!DOCTYPE html><html><head><title>" + title + "</title></head><body style='margin:0'>"
        + "<a id='next' href='/second' style='display:block;height:60px'>Next page</a>"
        + "<a id='mail' href='mailto:?subject=Hello%20there' style='display:block;height:60px'>Mail</a>"
        + "<a id='phone' href='tel:+1-212-555-0142' style='display:block;height:60px'>Call</a></body></html>";
    return { .contentType = "text/html; charset=utf-8", .body = html };
}

struct QtWebViewTest : ::testing::Test {
    void SetUp() override
    {
        stage::Platform::setInstallFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS));
        // The window has the stage's own size, so stage and window coordinates are the same and
        // the view's rectangle ends at 74 + 726 = 800, the bottom edge.
        shell.window().resize(480, 800);
        shell.window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window()));
    }

    // A web view as the web screen makes one: under a bar, on the screen.
    std::shared_ptr<QtWebView> view()
    {
        auto made = std::dynamic_pointer_cast<QtWebView>(stage::WebView::create());
        EXPECT_NE(made, nullptr);
        EXPECT_NE(engineView(*made), nullptr); // the engine's library was found and loaded
        made->setViewPort({ 0, 74, 480, 726 });
        made->attach();
        locations.push_back(made->on(stage::Events::LocationChange, [this](stage::Event& e) {
            visited << static_cast<stage::LocationChangeEvent&>(e).location();
        }));
        return made;
    }

    // Runs a script in the view's page and waits for its answer.
    static QVariant evaluate(QtWebView& in, const QString& script)
    {
        QVariant result;
        bool done = false;
        // The answer comes later through the callback, and qWaitFor keeps the event loop turning
        // until it does. A script with no answer in 15 seconds fails the check and gives an
        // invalid QVariant.
        engineView(in)->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 15000)) << qPrintable(script);
        return result;
    }
    static QString title(QtWebView& in) { return evaluate(in, QStringLiteral("document.title")).toString(); }
    static bool waitForTitle(QtWebView& in, const QString& expected)
    {
        // The title can be set while the page is still loading, so both are checked before a test
        // clicks in it.
        return QTest::qWaitFor([&] { return engineView(in)->page()->title() == expected && !engineView(in)->page()->isLoading(); }, 20000);
    }

    // Clicks what the selector finds with the mouse, where the page shows it.
    static void click(QtWebView& in, const QString& selector)
    {
        // The script gives the middle of the element in the page's viewport; for the first link
        // that is 480 / 2 = 240 across and 60 / 2 = 30 down.
        const QVariantList box = evaluate(in,
            QStringLiteral("(function(){var r=document.querySelector(\"%1\").getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                .arg(selector))
                                     .toList();
        ASSERT_EQ(box.size(), 2);
        const QPoint at(box[0].toInt(), box[1].toInt());
        // The page's mouse input is taken by a child widget inside QWebEngineView, which it names
        // as its focus proxy; an event sent to the view itself would not reach the page.
        QWidget* target = engineView(in)->focusProxy();
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }

    DeviceShell shell { QSize(480, 800), 60 };
    std::vector<stage::Subscription> locations;
    QList<QUrl> visited;
};

} // namespace

TEST_F(QtWebViewTest, ShowsAPageWhereTheStageRectangleIsAndFollowsALinkInIt)
{
    LoopbackHttpServer server(page);
    auto in = view();
    EXPECT_EQ(in->widget()->geometry(), QRect(0, 74, 480, 726));
    in->loadUrl(server.url("/first"));
    ASSERT_TRUE(waitForTitle(*in, "First"));

    click(*in, "#next");
    ASSERT_TRUE(waitForTitle(*in, "Second"));
    EXPECT_EQ(in->location(), server.url("/second"));
    EXPECT_EQ(visited, QList<QUrl>({ server.url("/first"), server.url("/second") }));
    EXPECT_EQ(server.requests().back().path, "/second");
}

TEST_F(QtWebViewTest, MailAndPhoneLinksGoToTheSystemAndTheViewStaysOnItsPage)
{
    LoopbackHttpServer server(page);
    std::vector<QUrl> launched;
    const auto opener = stage::UrlLauncher::install([&](const QUrl& url) { launched.push_back(url); });
    auto in = view();
    in->loadUrl(server.url("/first"));
    ASSERT_TRUE(waitForTitle(*in, "First"));
    // The engine may ask for the site's icon by itself at any time, so that request is left out of
    // the count.
    const auto pageRequests = [&] {
        return std::count_if(server.requests().begin(), server.requests().end(), [](const auto& r) { return r.path != "/favicon.ico"; });
    };
    const auto requestsBefore = pageRequests();

    click(*in, "#mail");
    // The click goes through the engine before the link is handed over, so wait for each one
    // before the next click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return launched.size() == 1; }, 15000));
    click(*in, "#phone");
    ASSERT_TRUE(QTest::qWaitFor([&] { return launched.size() == 2; }, 15000));
    EXPECT_EQ(launched[0], QUrl("mailto:?subject=Hello%20there"));
    EXPECT_EQ(launched[1], QUrl("tel:+1-212-555-0142"));
    EXPECT_EQ(title(*in), "First");
    EXPECT_EQ(in->location(), server.url("/first"));
    EXPECT_EQ(pageRequests(), requestsBefore);
}

TEST_F(QtWebViewTest, AnUnreachablePageShowsTheAppsOwnPageThatTriesAgain)
{
    const quint16 port = LoopbackHttpServer::unusedPort();
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/first").arg(port));
    LogCapture log;
    auto in = view();
    in->loadUrl(address);
    ASSERT_TRUE(waitForTitle(*in, "This page could not be opened"));
    EXPECT_EQ(evaluate(*in, "document.querySelector('.site').textContent").toString(), "127.0.0.1");
    // The retry link leads to the address that failed, not to the app's own page, so the server
    // must come back on the same port.
    EXPECT_EQ(evaluate(*in, "document.querySelector('a.retry').getAttribute('href')").toString(), address.toString());

    // Once the site is back, "Try again" shows it.
    LoopbackHttpServer server(page, port);
    ASSERT_TRUE(server.listening());
    click(*in, "a.retry");
    ASSERT_TRUE(waitForTitle(*in, "First"));
    EXPECT_EQ(in->location(), address);
    EXPECT_TRUE(log.contains("could not be loaded"));
}

TEST_F(QtWebViewTest, ThePrivacyPolicyCanBeReadOffline)
{
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/privacy").arg(LoopbackHttpServer::unusedPort()));
    // Nothing listens at this address, so the text can come from nowhere but the file set for it
    // here, before the load.
    stage::WebView::setOfflinePage(address, QDir(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS)).filePath("web/privacy-policy.html"));
    LogCapture log;
    auto in = view();
    in->loadUrl(address);
    ASSERT_TRUE(waitForTitle(*in, "Bumblekin privacy policy"));
    EXPECT_TRUE(evaluate(*in, "document.body.innerText").toString().contains("keeps what you write and the photos you take on your phone"));
}
