#pragma once

#include "stage/platform/Forward.h"

#include <QString>
#include <memory>

namespace stage {

// The analytics extension a shell installs (see Analytics::install).
class AnalyticsProvider {
public:
    virtual ~AnalyticsProvider() = default;

    // Whether hits can be sent from this device at all.
    virtual bool supported() const = 0;
    // A tracker for an already validated property id.
    virtual std::unique_ptr<AnalyticsTracker> createTracker(const QString& propertyId) = 0;
};

} // namespace stage
