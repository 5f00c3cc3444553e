/*
 * Drives the app on a test display to check that a requested web page appears below its navigation
 * bar, fits different screen shapes and leaves on a back press. A test requests a page, lets the
 * slide time pass, then reads the bar and the view from the newest screen. What went to the
 * platform's web view is read separately, from the app's hand-off text. The order of requests,
 * presses and waits matters, because some checks look at the middle of a slide and others at its
 * end.
 */
#include "app/Main.h"
#include "app/view/webscreen/WebNavigationBar.h"
#include "app/view/webscreen/WebScreen.h"
#include "support/ScreenShapes.h"
#include "support/Shots.h"
#include "view/activity/ActivityApp.h"

#include "stage/platform/WebView.h"

#include <gtest/gtest.h>

namespace {

const QString PAGE = QStringLiteral("https://www.healthychildren.org/English/ages-stages/baby/Pages/default.aspx");

// The root view's screen on top, arrived.
WebScreen* openWebScreen(ActivityApp& a, const QString& url = PAGE)
{
    a.request(DataModel::WEB_SCREEN, url);
    a.wait(ActivityApp::SLIDE_MS);
    return a.newest<WebScreen>();
}

// Filters the hand-off text down to its web view lines, in their original order, so other
// hand-offs cannot upset an exact comparison. Searching backwards from position 0 matches a line
// only where the prefix is at its very start.
std::string webViewLines(const ActivityApp& a)
{
    std::string lines;
    std::istringstream all(a.app.handOffs());
    for (std::string line; std::getline(all, line);)
        if (line.rfind("web-view ", 0) == 0)
            lines += line + "\n";
    return lines;
}

} // namespace

TEST(WebScreenTest, ShowsThePageUnderItsBarAtOnce)
{
    ActivityApp a;
    a.request(DataModel::WEB_SCREEN, PAGE);
    // Shown at once: the page does not slide in.
    EXPECT_EQ(webViewLines(a), "web-view " + PAGE.toStdString() + "\n");
    a.wait(ActivityApp::SLIDE_MS);
    WebScreen* web = a.newest<WebScreen>();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->id(), QString());
    ASSERT_TRUE(web->webView());
    EXPECT_TRUE(web->webView()->shown());
    // The page takes what the bar leaves: 74 + 726 = 800, the full height.
    EXPECT_EQ(web->webView()->viewPort(), QRect(0, 74, 480, 726));
    // Above every screen and dialog, on the top level of the display.
    EXPECT_EQ(a.surface().childAt(a.surface().numChildren() - 1), web->navigation());
    // The button is centred in the bar's height: 15 + 44 / 2 = 37, half of 74.
    EXPECT_EQ(web->navigation()->backButton()->getBounds(nullptr), QRectF(20, 15, 112, 44));
}

TEST(WebScreenTest, FillsEveryScreenShapeBelowTheBar)
{
    for (const QSize size : screenShapes()) {
        SCOPED_TRACE(size.width());
        SCOPED_TRACE(size.height());
        ActivityApp a(49, size);
        WebScreen* web = openWebScreen(a);
        ASSERT_NE(web, nullptr);
        const QRectF bar = web->navigation()->bar()->getBounds(nullptr);
        const QRect page = web->webView()->viewPort();
        EXPECT_EQ(bar.top(), 0);
        EXPECT_LE(bar.left(), 0);
        EXPECT_GE(bar.right(), size.width());
        // The view port is in whole pixels while the bar's edge may be fractional, so they may
        // differ by up to one.
        EXPECT_NEAR(page.top(), bar.bottom(), 1);
        EXPECT_EQ(page.left(), 0);
        EXPECT_EQ(page.width(), size.width());
        // QRect::bottom() is top + height - 1, hence the added one: 74 + 726 - 1 = 799 on an 800
        // high screen.
        EXPECT_EQ(page.bottom() + 1, size.height());
        const QRectF button = web->navigation()->backButton()->getBounds(nullptr);
        EXPECT_TRUE(QRectF(0, 0, size.width(), bar.bottom()).contains(button));
        EXPECT_NEAR(button.center().y(), bar.center().y(), 1);
    }
}

TEST(WebScreenTest, TheBackButtonGoesBackWhenPressedAndTheViewGoesWhenTheScreenIsLeft)
{
    ActivityApp a;
    ScreenBase* home = a.newest();
    WebScreen* web = openWebScreen(a);
    ASSERT_NE(web, nullptr);
    // View, bar and button position are fetched while the screen is open, because the checks after
    // the slide use them without going through the screen again.
    auto view = web->webView();
    auto navigation = web->navigation();
    const QPointF button = navigation->backButton()->getBounds(nullptr).center();

    a.surface().pointerPress(button);
    // At the press, before any release: the screen is on its way out and its page hidden.
    EXPECT_TRUE(a.app.viewController()->isMoving());
    EXPECT_FALSE(view->shown());
    EXPECT_FALSE(view->disposed());
    EXPECT_EQ(navigation->parent(), &a.surface());
    a.wait(ActivityApp::SLIDE_MS);
    a.surface().pointerRelease(button);

    EXPECT_EQ(a.app.viewController()->currentScreen().get(), home);
    EXPECT_EQ(navigation->parent(), nullptr);
    EXPECT_TRUE(view->disposed());
    // A second press on that spot is no back request any more.
    a.surface().pointerPress(button);
    a.surface().pointerRelease(button);
    a.wait(ActivityApp::SLIDE_MS);
    EXPECT_EQ(a.app.viewController()->currentScreen().get(), home);
}

TEST(WebScreenTest, ASecondPageRequestOpensAnotherWebScreen)
{
    ActivityApp a;
    WebScreen* first = openWebScreen(a);
    WebScreen* second = openWebScreen(a, DataModel::APP_LANDING_PAGE());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The hand-off text accumulates, so the first page's line is still there, ahead of the
    // second's.
    EXPECT_EQ(webViewLines(a), "web-view " + PAGE.toStdString() + "\nweb-view " + DataModel::APP_LANDING_PAGE().toStdString() + "\n");
    EXPECT_FALSE(first->webView()->shown());
    EXPECT_EQ(first->navigation()->parent(), nullptr);
    EXPECT_TRUE(second->webView()->shown());

    // Back on the first page, its bar and page are there again.
    a.goBack();
    EXPECT_EQ(a.app.viewController()->currentScreen().get(), first);
    EXPECT_TRUE(first->webView()->shown());
    EXPECT_EQ(first->navigation()->parent(), &a.surface());
}

TEST(WebScreenPictures, TheBarAboveThePageArea)
{
    // The pictures are kept for viewing and compared with nothing; the test itself only requires
    // that the screen opened.
    for (const QSize size : { QSize(480, 800), QSize(720, 1280), QSize(1080, 2520) }) {
        ActivityApp a(49, size);
        ASSERT_NE(openWebScreen(a), nullptr);
        keepShot(a.app.shell.screenPicture(), "web", "bar");
    }
}
