/*
 * Checks the static analytics entry point: which property ids it accepts, and which installed
 * extension it takes a tracker from. An install lasts as long as the Subscription it returned, and
 * installs are shared by the whole process, so the tests keep subscriptions in locals that end
 * with the test. Hits are compared as text, which the recording extension writes to a string
 * stream.
 */
#include "shell/headless/HeadlessAnalytics.h"
#include "shell/headless/HeadlessOutput.h"
#include "stage/platform/Analytics.h"
#include "stage/platform/AnalyticsProvider.h"
#include "stage/platform/AnalyticsTracker.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

using stage::Analytics;

namespace {

const QString Property = QStringLiteral("UA-00000000-1"); // not anybody's

// An extension that the device cannot use.
struct Unsupported final : stage::AnalyticsProvider {
    bool supported() const override { return false; }
    // A logic_error is no runtime_error, so the EXPECT_THROW of the unsupported case would fail if
    // this were reached.
    std::unique_ptr<stage::AnalyticsTracker> createTracker(const QString&) override { throw std::logic_error("asked for a tracker"); }
};

// An installable extension that writes its hits to a string.
struct Recorded {
    // The order of the members matters: the output is built on the stream and the analytics on the
    // output, so each must be declared after what it uses.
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
    // The near misses differ from a valid id in one respect, such as the lower-case prefix or the
    // blank at the end.
    for (const Case& c : { Case { "UA-00000000-1", true }, Case { "UA-1-12", true }, Case { "UA-00000000", false },
             Case { "UA--1", false }, Case { "ua-00000000-1", false }, Case { "UA-00000000-1 ", false },
             Case { "G-TEST000000", true }, Case { "G-0", true }, Case { "G-", false }, Case { "g-TEST000000", false },
             Case { "G-test000000", false }, Case { "G-TEST 00000", false }, Case { "", false } }) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Analytics::isPropertyId(c.id), c.valid);
    }
}

TEST(Analytics, WithoutAnInstalledExtensionThereIsNoSupportAndNoTracker)
{
    EXPECT_FALSE(Analytics::isSupported());
    EXPECT_THROW(Analytics::getTracker(Property), std::runtime_error);
}

TEST(Analytics, AnUnsupportedExtensionGivesNoTracker)
{
    const stage::Subscription installed = Analytics::install(std::make_shared<Unsupported>());
    EXPECT_FALSE(Analytics::isSupported());
    EXPECT_THROW(Analytics::getTracker(Property), std::runtime_error);
    // The empty id is served by a supported recorder, yet here it must fail like a real one.
    EXPECT_THROW(Analytics::getTracker(""), std::runtime_error);
}

TEST(Analytics, AMalformedPropertyIdGivesNoTracker)
{
    Recorded recorded;
    const stage::Subscription installed = Analytics::install(recorded.analytics);
    ASSERT_TRUE(Analytics::isSupported());
    // The support check before this leaves the id as the only cause, and invalid_argument tells it
    // apart from the runtime_error for missing support.
    EXPECT_THROW(Analytics::getTracker("UA-00000000"), std::invalid_argument);
}

// An app without a property still has its hits recorded where nothing leaves the machine.
TEST(Analytics, AnEmptyPropertyIdIsServedByTheRecorder)
{
    Recorded recorded;
    const stage::Subscription installed = Analytics::install(recorded.analytics);
    Analytics::getTracker("")->sendScreenView("Tracking Initialized");
    EXPECT_EQ(recorded.lines.str(), "analytics screenview Tracking Initialized\n");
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
    // An extension can be installed again after its install ended. Its stream holds one line only,
    // since during its first install the second extension was the later one whenever a tracker was
    // asked for.
    firstInstalled = Analytics::install(first.analytics);
    Analytics::getTracker("UA-1-1")->sendEvent("to", "first");

    EXPECT_EQ(first.lines.str(), "analytics event to | first\n");
    EXPECT_EQ(second.lines.str(), "analytics event to | second\nanalytics event to | second again\n");
}
