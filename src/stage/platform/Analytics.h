#pragma once

#include "stage/core/Subscription.h"

#include <QString>
#include <memory>

namespace stage {

class AnalyticsProvider;
class AnalyticsTracker;

// The app's way to the analytics extension the shell installed. Without one
// the device has no analytics support.
class Analytics {
public:
    static bool isSupported();
    // Throws std::invalid_argument for an id that is not "UA-" digits "-"
    // digits, and std::runtime_error when analytics is not supported.
    static std::unique_ptr<AnalyticsTracker> getTracker(const QString& propertyId);
    static bool isPropertyId(const QString& propertyId);

    // Makes provider the current extension until the subscription ends; the
    // one installed before it is current again after.
    [[nodiscard]] static Subscription install(std::shared_ptr<AnalyticsProvider> provider);
};

} // namespace stage
