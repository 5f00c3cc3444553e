#pragma once

#include "stage/core/Subscription.h"
#include "stage/platform/Forward.h"

#include <QString>
#include <memory>

namespace stage {

// The app's way to the analytics extension the shell installed. Without one
// the device has no analytics support; the device's own extension is
// unsupported too when the build has no analytics property.
class Analytics {
public:
    static bool isSupported();
    // An empty id is an app without a property, which only an extension that
    // sends nothing anywhere serves (the headless recorder). Throws
    // std::invalid_argument for any other id that is not a property id, and
    // std::runtime_error when analytics is not supported.
    static std::unique_ptr<AnalyticsTracker> getTracker(const QString& propertyId);
    // A Universal Analytics id ("UA-" digits "-" digits) or a GA4 measurement
    // id ("G-" capital letters and digits).
    static bool isPropertyId(const QString& propertyId);

    // Makes provider the current extension until the subscription ends; the
    // one installed before it is current again after.
    [[nodiscard]] static Subscription install(std::shared_ptr<AnalyticsProvider> provider);
};

} // namespace stage
