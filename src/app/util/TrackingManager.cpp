/*
 * Sends a screen view and events to the analytics tracker through one shared instance. init
 * fetches the tracker and track uses it, so until init has succeeded in getting one, track logs
 * the event and a failure and returns. Standard exceptions from the tracker end as log lines and
 * do not reach the caller.
 */
#include "app/util/TrackingManager.h"

#include "BuildSettings.h"
#include "stage/core/Log.h"
#include "stage/platform/Analytics.h"
#include "stage/platform/AnalyticsTracker.h"

#include <stdexcept>

class TrackingManager::SingletonEnforcer { };

const TrackingManager::SingletonEnforcer TrackingManager::s_token;

namespace {
void logFailure(const QString& message)
{
    stage::Log::debug(stage::analyticsLog(), QStringLiteral("track error : ") + message);
}
}

// The token's address is compared, so a null pointer or another object throws; getInstance passes
// the matching one.
TrackingManager::TrackingManager(const SingletonEnforcer* token)
{
    if (token != &s_token)
        throw std::logic_error("You cannot instantiate this class.");
}

TrackingManager::~TrackingManager() = default;

TrackingManager& TrackingManager::getInstance()
{
    static TrackingManager instance(&s_token);
    return instance;
}

QString TrackingManager::ANALYTICS_PROPERTY_ID()
{
    return BuildSettings::ANALYTICS_PROPERTY.value();
}

void TrackingManager::init(stage::Stage&)
{
    // Dropped first, so that an unsupported platform or a failed fetch leaves no earlier tracker
    // in use.
    _tracker.reset();
    if (!stage::Analytics::isSupported())
        return;
    try {
        _tracker = stage::Analytics::getTracker(ANALYTICS_PROPERTY_ID());
        _tracker->sendScreenView(QStringLiteral("Tracking Initialized"));
    } catch (const std::exception& e) {
        // If sending the screen view is what failed, _tracker is already set and later track calls
        // still use it.
        logFailure(QString::fromUtf8(e.what()));
    }
}

void TrackingManager::track(const QString& category, const QString& action)
{
    stage::Log::debug(stage::analyticsLog(), QStringLiteral("category = ") + category + QStringLiteral(" action = ") + action);
    if (!_tracker) {
        logFailure(QStringLiteral("no analytics tracker on this device"));
        return;
    }
    try {
        _tracker->sendEvent(category, action);
        stage::Log::debug(stage::analyticsLog(), QStringLiteral("track called"));
    } catch (const std::exception& e) {
        logFailure(QString::fromUtf8(e.what()));
    }
}
