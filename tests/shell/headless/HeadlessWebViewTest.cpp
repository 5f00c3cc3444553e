/*
 * Drives web views made while a headless shell exists and checks where each address ends up. A
 * page becomes a web-view line in the fixture's stream, the view's location and a LocationChange
 * event, while mail and phone links become open-url lines and leave the view where it is. Before a
 * page is opened, a LocationChanging listener can stop it. The script command navigate does the
 * same through the view that is shown.
 */
#include "ScriptFixture.h"
#include "shell/headless/HeadlessWebView.h"
#include "stage/platform/LocationChangeEvent.h"
#include "stage/platform/WebView.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct HeadlessWebViewTest : ::testing::Test {
    // A shown view that writes down the pages it shows.
    std::shared_ptr<stage::WebView> view()
    {
        auto made = stage::WebView::create();
        made->setViewPort({ 0, 20, 200, 180 });
        made->attach();
        subscriptions.push_back(made->on(stage::Events::LocationChange, [this](stage::Event& e) {
            // Full encoding keeps %20 as written; the default form of toString would show it as a
            // space.
            shown << static_cast<stage::LocationChangeEvent&>(e).location().toString(QUrl::FullyEncoded);
        }));
        return made;
    }

    // Members are destroyed in reverse order, so the subscriptions go first, while the list their
    // listeners write to and the shell still exist.
    ScriptFixture f;
    QStringList shown;
    std::vector<stage::Subscription> subscriptions;
};

} // namespace

TEST_F(HeadlessWebViewTest, WritesEachPageItGoesTo)
{
    auto in = view();
    in->loadUrl(QUrl("https://www.healthychildren.org/"));
    in->loadUrl(QUrl("http://example.com/a?b=c%20d#top"));
    EXPECT_EQ(f.handOffs.str(), "web-view https://www.healthychildren.org/\nweb-view http://example.com/a?b=c%20d#top\n");
    EXPECT_EQ(shown, QStringList({ "https://www.healthychildren.org/", "http://example.com/a?b=c%20d#top" }));
    EXPECT_EQ(in->location(), QUrl("http://example.com/a?b=c%20d#top"));
}

TEST_F(HeadlessWebViewTest, MailAndPhoneLinksGoToTheSystemAndOtherSchemesNowhere)
{
    auto in = view();
    in->loadUrl(QUrl("https://example.com/"));
    // Drops the line written for the first page, so the comparison below sees only the links.
    f.handOffs.str({});
    LogCapture log;
    in->loadUrl(QUrl("mailto:?subject=Hi%20there"));
    in->loadUrl(QUrl("tel:+1-212-555-0142"));
    in->loadUrl(QUrl("file:///etc/passwd"));
    in->loadUrl(QUrl("javascript:alert(1)"));
    // The file: and javascript: addresses leave no line at all. The next two checks show that none
    // of the four links moved the view.
    EXPECT_EQ(f.handOffs.str(), "open-url mailto:?subject=Hi%20there\nopen-url tel:+1-212-555-0142\n");
    EXPECT_EQ(in->location(), QUrl("https://example.com/"));
    EXPECT_EQ(shown, QStringList({ "https://example.com/" }));
    EXPECT_TRUE(log.contains("not handing a file: link to the system"));
}

TEST_F(HeadlessWebViewTest, AListenerThatPreventsTheChangeKeepsTheViewWhereItIs)
{
    auto in = view();
    std::optional<QUrl> asked;
    const auto watch = in->on(stage::Events::LocationChanging, [&](stage::Event& e) {
        asked = static_cast<stage::LocationChangeEvent&>(e).location();
        // The path does not include the fragment, so this matches even though the address ends in
        // #secret=1.
        if (asked->path() == "/done")
            e.preventDefault();
    });
    in->loadUrl(QUrl("https://example.com/done#secret=1"));
    EXPECT_EQ(asked, QUrl("https://example.com/done#secret=1"));
    EXPECT_EQ(f.handOffs.str(), "");
    EXPECT_TRUE(shown.isEmpty());
    in->loadUrl(QUrl("https://example.com/next"));
    // The stream was not cleared in between, so this also shows that the stopped load wrote
    // nothing later on.
    EXPECT_EQ(f.handOffs.str(), "web-view https://example.com/next\n");
}

TEST_F(HeadlessWebViewTest, TheScriptNavigatesTheViewTheUserSees)
{
    auto hidden = view();
    auto front = view();
    // Two views are attached; hiding the first leaves the second as the one that navigate must
    // pick.
    hidden->setVisible(false);
    ASSERT_EQ(f.shell.webViews().shown(), front.get());
    const auto result = f.run("navigate https://example.com/next\nnavigate mailto:?subject=Hello\n");
    ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();
    EXPECT_EQ(f.handOffs.str(), "web-view https://example.com/next\nopen-url mailto:?subject=Hello\n");
    EXPECT_EQ(front->location(), QUrl("https://example.com/next"));
    EXPECT_EQ(hidden->location(), QUrl());

    front->dispose();
    // The other view is still attached but invisible, so it does not take the place of the
    // disposed one.
    EXPECT_EQ(f.shell.webViews().shown(), nullptr);
    front->loadUrl(QUrl("https://example.com/after"));
    // A disposed view ignores loadUrl and keeps its last location.
    EXPECT_EQ(front->location(), QUrl("https://example.com/next"));
}

TEST(HeadlessWebView, AViewThatOutlivesItsShellShowsNothingMore)
{
    // Declared outside the block so that the view lives on after the fixture, its shell and its
    // stream are destroyed.
    std::shared_ptr<stage::WebView> kept;
    {
        ScriptFixture f;
        kept = stage::WebView::create();
        kept->attach();
    }
    kept->setViewPort({ 0, 0, 10, 10 });
    // The view still takes the address as its location, but must not reach for the shell or the
    // stream, which no longer exist.
    kept->loadUrl(QUrl("https://example.com/"));
    EXPECT_EQ(kept->location(), QUrl("https://example.com/"));
    kept->dispose();
}
