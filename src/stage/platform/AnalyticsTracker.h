#pragma once

#include <QString>

namespace stage {

// Reports usage for one analytics property. A send hands the hit over and
// returns at once; it throws a std::exception when the hit cannot be handed
// over at all. Delivery happens later and its failures are debug lines.
class AnalyticsTracker {
public:
    virtual ~AnalyticsTracker() = default;

    virtual void sendScreenView(const QString& screenName) = 0;
    virtual void sendEvent(const QString& category, const QString& action) = 0;
};

} // namespace stage
