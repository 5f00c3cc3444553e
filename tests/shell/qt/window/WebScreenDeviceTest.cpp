/*
 * Opens an address that nothing answers through the app's own screen change and checks that the
 * web view shows the app's error page, placed below the bar. open() dispatches the event that asks
 * for the web screen and returns that screen once the move has ended.
 */
#include "EngineView.h"
#include "HomeWindow.h"
#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/webscreen/WebNavigationBar.h"
#include "app/view/webscreen/WebScreen.h"
#include "shell/qt/QtWebView.h"
#include "support/LoopbackHttpServer.h"
#include "support/Shots.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// The app in its window on a returning user's home screen.
struct WebScreenDeviceTest : ::testing::Test, HomeWindow {
    void SetUp() override { ASSERT_TRUE(openAtHome()); }

    WebScreen* open(const QUrl& url)
    {
        ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::WEB_SCREEN, url.toString()));
        EventController::getInstance().dispatchEvent(next);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !root->isMoving(); }, 5000));
        // Null when another screen is current. The pointer is borrowed from the view controller,
        // so it holds while that screen lives.
        return dynamic_cast<WebScreen*>(root->currentScreen().get());
    }
};

} // namespace

TEST_F(WebScreenDeviceTest, APageThatCannotBeReachedShowsTheAppsOwnPageUnderTheBar)
{
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/rewards").arg(LoopbackHttpServer::unusedPort()));
    WebScreen* web = open(address);
    ASSERT_NE(web, nullptr);
    auto* view = dynamic_cast<QtWebView*>(web->webView().get());
    ASSERT_NE(view, nullptr);
    QWebEngineView* widget = engineView(*view);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->page()->title() == "This page could not be opened" && !widget->page()->isLoading(); }, 20000));
    EXPECT_TRUE(widget->isVisible());
    // The stage rectangle starts at 74, under the bar, and ends at 74 + 726 = 800; toWindow fits
    // it to the window's size.
    EXPECT_EQ(widget->geometry(), app->shell().window().toWindow(QRectF(0, 74, 480, 726)).toRect());
    // Let the page paint before it is kept.
    QTest::qWait(500);
    keepShot(app->shell().window().grab().toImage(), "web", "unreachable");
}
