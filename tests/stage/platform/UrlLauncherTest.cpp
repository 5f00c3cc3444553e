/*
 * Checks which links reach the opener passed to install() and which opener serves when there are
 * several. A recording lambda takes the place of the system's shell, so the tests launch nothing.
 * open() has to return true exactly when the opener was called, and a refused file: link has to be
 * logged. The value install() returns must be kept in a variable, because the opener serves while
 * that value lives.
 */
#include "stage/platform/UrlLauncher.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <vector>

using stage::UrlLauncher;

TEST(UrlLauncherTest, HandsTheSystemOnlyTheSchemesItHandles)
{
    std::vector<QUrl> opened;
    const auto installed = UrlLauncher::install([&](const QUrl& url) { opened.push_back(url); });
    LogCapture log;
    const struct {
        const char* url;
        bool handed;
    } cases[] = {
        { "https://www.healthychildren.org/", true },
        { "http://example.com/a?b=c", true },
        { "mailto:?subject=Hi", true },
        { "tel:+1-212-555-0142", true },
        { "SMS:+12125550142", true },
        { "appstream://example.nurtola.Bumblekin", true },
        { "appstream:example.nurtola.Bumblekin", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "data:text/html,<b>hi</b>", false },
        { "x-scheme-handler://run", false },
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        EXPECT_EQ(UrlLauncher::open(QUrl(QString::fromUtf8(c.url))), c.handed);
        EXPECT_EQ(opened.size(), c.handed ? 1u : 0u);
    }
    EXPECT_TRUE(log.contains("not handing a file: link to the system"));
}

TEST(UrlLauncherTest, TheLatestOpenerServesWhileItLasts)
{
    LogCapture log;
    EXPECT_FALSE(UrlLauncher::open(QUrl("tel:+12125550142")));
    EXPECT_TRUE(log.contains("no shell opens links"));

    int first = 0;
    int second = 0;
    const auto outer = UrlLauncher::install([&](const QUrl&) { ++first; });
    {
        const auto inner = UrlLauncher::install([&](const QUrl&) { ++second; });
        // The inner opener hides the outer one until its block ends, so this call counts in second
        // and the next one in first.
        UrlLauncher::open(QUrl("tel:+12125550142"));
    }
    UrlLauncher::open(QUrl("tel:+12125550142"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}
