/*
 * Checks the text HeadlessOutput writes to the stream it is given: a prefix for the kind of
 * hand-off, then its details, on one line per call. The tests compare the whole stream content, so
 * order, spacing and the final newline all count.
 */
#include "shell/headless/HeadlessOutput.h"

#include <gtest/gtest.h>
#include <sstream>

using headless::HeadlessOutput;

TEST(HeadlessOutput, WritesOneLinePerHandOff)
{
    std::ostringstream stream;
    HeadlessOutput output(stream);
    output.openUrl(QStringLiteral("mailto:someone@example.com?subject=Hi%20there"));
    output.webView(QStringLiteral("https://example.com/rewards"));
    output.analyticsScreenView(QStringLiteral("home_screen"));
    // The %1 must come out unchanged; it would be lost if this text became the pattern of a
    // QString::arg call.
    output.analyticsEvent(QStringLiteral("activity"), QStringLiteral("play %1 time"));
    output.facebook(QStringLiteral("login"), QStringLiteral("publish_actions"));
    output.facebook(QStringLiteral("logout"));
    EXPECT_EQ(stream.str(),
        "open-url mailto:someone@example.com?subject=Hi%20there\n"
        "web-view https://example.com/rewards\n"
        "analytics screenview home_screen\n"
        "analytics event activity | play %1 time\n"
        "facebook login publish_actions\n"
        "facebook logout\n");
}

TEST(HeadlessOutput, LineBreaksInsideAHandOffStayOnItsLine)
{
    std::ostringstream stream;
    HeadlessOutput output(stream);
    // The \r\n pair turns into one space, not two, and a lone \n or \r into one each.
    output.facebook(QStringLiteral("post"), QStringLiteral("first\r\nsecond\nthird\rfourth"));
    EXPECT_EQ(stream.str(), "facebook post first second third fourth\n");
}

TEST(HeadlessOutput, KeepsTextOutsideAsciiIntact)
{
    std::ostringstream stream;
    HeadlessOutput output(stream);
    output.analyticsScreenView(QStringLiteral("b\u00e9b\u00e9"));
    // The literal is split because a hex escape takes in every hex digit after it, and the letter
    // b is one.
    EXPECT_EQ(stream.str(), "analytics screenview b\xc3\xa9" "b\xc3\xa9\n");
}
