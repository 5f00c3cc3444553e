/*
 * Gives each caller a new tracker that refers back weakly, so no tracker keeps the provider alive.
 */
#include "shell/headless/HeadlessAnalytics.h"

#include "shell/headless/HeadlessAnalyticsTracker.h"

namespace headless {

HeadlessAnalytics::HeadlessAnalytics(HeadlessOutput& output)
    : m_output(output)
{
}

std::unique_ptr<stage::AnalyticsTracker> HeadlessAnalytics::createTracker(const QString&)
{
    // The provider must be owned by a shared_ptr; otherwise this reference is empty and every hit
    // throws.
    return std::make_unique<HeadlessAnalyticsTracker>(weak_from_this());
}

} // namespace headless
