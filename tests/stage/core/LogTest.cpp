/*
 * Sends lines through the logging categories and reads back what a LogCapture recorded. A capture
 * takes messages from its construction until its scope ends, so each test makes it before logging.
 * The tests cover text and category, filter rules, warnings raised by Qt itself, nested captures,
 * and the test failure that a Qt warning causes when no capture is there to take it.
 */
#include "stage/core/Log.h"
#include "support/LogCapture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace stage;

namespace {

// Filter rules set by a test end with it.
struct FilterRules {
    // Filter rules are process-wide, so leaving them set would silence lines in later tests.
    explicit FilterRules(const QString& rules) { QLoggingCategory::setFilterRules(rules); }
    ~FilterRules() { QLoggingCategory::setFilterRules(QString()); }
};

// Beginning to paint on an image without pixels makes Qt log a warning, a simple way to provoke
// one from outside this code.
void paintOnANullImage()
{
    QImage nothing;
    QPainter painter;
    painter.begin(&nothing);
}

}

TEST(Log, ADebugLineKeepsItsTextInItsCategory)
{
    LogCapture log;
    // Quotes, angle brackets and the trailing space further down must come back untouched, with no
    // quoting or trimming added.
    Log::debug(artLog(), QStringLiteral("art \"Moment\".svg: unsupported <style>"));
    Log::debug(analyticsLog(), QStringLiteral("track error : offline"));
    Log::debug(mediaLog(), QStringLiteral("ends with a space "));
    const auto messages = log.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, QtDebugMsg);
    EXPECT_EQ(messages[0].category, "bumblekin.stage.art");
    EXPECT_EQ(messages[0].text, "art \"Moment\".svg: unsupported <style>");
    EXPECT_EQ(messages[1].category, "bumblekin.analytics");
    EXPECT_EQ(messages[1].text, "track error : offline");
    EXPECT_EQ(messages[2].text, "ends with a space ");
}

TEST(Log, LoggingRulesTurnACategoryOff)
{
    // The rule names one category, so the tween line below still arrives.
    FilterRules rules(QStringLiteral("bumblekin.stage.art.debug=false"));
    LogCapture log;
    Log::debug(artLog(), QStringLiteral("art A.svg: unsupported <filter>"));
    Log::debug(tweenLog(), QStringLiteral("Tween: the target has no numeric property \"wobble\""));
    EXPECT_EQ(log.lines(), QStringList { "Tween: the target has no numeric property \"wobble\"" });
}

TEST(Log, QtsOwnWarningsAreCaptured)
{
    LogCapture log;
    paintOnANullImage();
    const auto messages = log.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().type, QtWarningMsg);
    EXPECT_TRUE(messages.front().text.startsWith("QPainter::begin")) << messages.front().text.toStdString();
}

TEST(Log, AnInnerCaptureTakesLinesUntilItEnds)
{
    LogCapture outer;
    {
        LogCapture inner;
        Log::debug(mediaLog(), QStringLiteral("inner"));
        EXPECT_EQ(inner.lines(), QStringList { "inner" });
    }
    Log::debug(mediaLog(), QStringLiteral("outer"));
    // The inner line is absent here, so an inner capture does not pass its lines on.
    EXPECT_EQ(outer.lines(), QStringList { "outer" });
}

TEST(Log, AQtWarningNoCaptureTookFailsTheTest)
{
    // The macro absorbs the expected failure and itself fails if none occurs or the text differs.
    EXPECT_NONFATAL_FAILURE(paintOnANullImage(), "Qt warned (default): QPainter::begin");
}
