#pragma once

#include "stage/platform/AnalyticsTracker.h"

#include <memory>

namespace headless {

class HeadlessAnalytics;

// Writes each hit as one hand-off line of the shell that created it.
class HeadlessAnalyticsTracker final : public stage::AnalyticsTracker {
public:
    explicit HeadlessAnalyticsTracker(std::weak_ptr<const HeadlessAnalytics> analytics);

    // Throws std::runtime_error once the shell is gone.
    void sendScreenView(const QString& screenName) override;
    void sendEvent(const QString& category, const QString& action) override;

private:
    std::shared_ptr<const HeadlessAnalytics> analytics() const;

    std::weak_ptr<const HeadlessAnalytics> m_analytics;
};

} // namespace headless
