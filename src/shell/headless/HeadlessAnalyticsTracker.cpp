/*
 * Passes each hit to the output of the provider that made the tracker, which it looks up again
 * through a weak reference every time.
 */
#include "shell/headless/HeadlessAnalyticsTracker.h"

#include "shell/headless/HeadlessAnalytics.h"
#include "shell/headless/HeadlessOutput.h"

#include <stdexcept>

namespace headless {

HeadlessAnalyticsTracker::HeadlessAnalyticsTracker(std::weak_ptr<const HeadlessAnalytics> analytics)
    : m_analytics(std::move(analytics))
{
}

void HeadlessAnalyticsTracker::sendScreenView(const QString& screenName)
{
    // The returned pointer lives until the statement ends, so the provider stays alive during the
    // write.
    analytics()->output().analyticsScreenView(screenName);
}

void HeadlessAnalyticsTracker::sendEvent(const QString& category, const QString& action)
{
    analytics()->output().analyticsEvent(category, action);
}

std::shared_ptr<const HeadlessAnalytics> HeadlessAnalyticsTracker::analytics() const
{
    auto analytics = m_analytics.lock();
    // A hit after the provider is gone is an error for the caller, not a lost line.
    if (!analytics)
        throw std::runtime_error("the headless shell has closed");
    return analytics;
}

} // namespace headless
