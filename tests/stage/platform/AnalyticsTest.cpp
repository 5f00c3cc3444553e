#include "shell/headless/HeadlessAnalytics.h"
#include "shell/headless/HeadlessOutput.h"
#include "stage/platform/Analytics.h"
#include "stage/platform/AnalyticsTracker.h"
#include "stage/platform/MeasurementProtocolAnalytics.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

using stage::Analytics;

namespace {

// An installable extension that writes its hits to a string.
struct Recorded {
    std::ostringstream lines;
    headless::HeadlessOutput output { lines };
    std::shared_ptr<headless::HeadlessAnalytics> analytics = std::make_shared<headless::HeadlessAnalytics>(output);
};

} // namespace

TEST(Analytics, PropertyIdsHaveTheServiceForm)
{
    struct Case {
        const char* id;
        bool valid;
    };
    for (const Case& c : { Case { "UA-58203174-1", true }, Case { "UA-1-12", true }, Case { "UA-58203174", false },
             Case { "UA--1", false }, Case { "ua-58203174-1", false }, Case { "UA-58203174-1 ", false },
             Case { "G-5820317", false }, Case { "", false } }) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Analytics::isPropertyId(c.id), c.valid);
    }
}

TEST(Analytics, WithoutAnInstalledExtensionThereIsNoSupportAndNoTracker)
{
    EXPECT_FALSE(Analytics::isSupported());
    EXPECT_THROW(Analytics::getTracker("UA-58203174-1"), std::runtime_error);
}

TEST(Analytics, AnUnsupportedExtensionGivesNoTracker)
{
    stage::MeasurementProtocolAnalytics::Settings settings;
    settings.endpoint = QUrl("ftp://127.0.0.1/collect");
    const stage::Subscription installed = Analytics::install(std::make_shared<stage::MeasurementProtocolAnalytics>(settings));
    EXPECT_FALSE(Analytics::isSupported());
    EXPECT_THROW(Analytics::getTracker("UA-58203174-1"), std::runtime_error);
}

TEST(Analytics, AMalformedPropertyIdGivesNoTracker)
{
    Recorded recorded;
    const stage::Subscription installed = Analytics::install(recorded.analytics);
    ASSERT_TRUE(Analytics::isSupported());
    EXPECT_THROW(Analytics::getTracker("UA-58203174"), std::invalid_argument);
}

TEST(Analytics, TheMostRecentlyInstalledExtensionServesUntilItsInstallEnds)
{
    Recorded first;
    Recorded second;
    stage::Subscription firstInstalled = Analytics::install(first.analytics);
    stage::Subscription secondInstalled = Analytics::install(second.analytics);
    Analytics::getTracker("UA-1-1")->sendEvent("to", "second");
    firstInstalled.reset(); // ending out of order leaves the later one current
    Analytics::getTracker("UA-1-1")->sendEvent("to", "second again");
    secondInstalled.reset();
    EXPECT_FALSE(Analytics::isSupported());
    firstInstalled = Analytics::install(first.analytics);
    Analytics::getTracker("UA-1-1")->sendEvent("to", "first");

    EXPECT_EQ(first.lines.str(), "analytics event to | first\n");
    EXPECT_EQ(second.lines.str(), "analytics event to | second\nanalytics event to | second again\n");
}
