#pragma once

#include "stage/display/Forward.h"
#include "stage/platform/Forward.h"

#include <QString>
#include <memory>

// The one tracker every component reports usage through. A tracking failure
// never reaches the caller: it becomes a debug line "track error : ...".
class TrackingManager {
    class SingletonEnforcer;

public:
    static TrackingManager& getInstance();
    // Only getInstance holds the token; any other construction throws
    // std::logic_error("You cannot instantiate this class.").
    explicit TrackingManager(const SingletonEnforcer* token);
    ~TrackingManager();

    // On a device with analytics, creates the tracker for the property and
    // sends the screen view "Tracking Initialized"; elsewhere no tracker exists.
    // The stage is the app's, for extensions that attach to it; ours do not.
    void init(stage::Stage& stage);
    // An event hit with that category and action.
    void track(const QString& category, const QString& action);

    // The analytics property of the app: the build setting, which
    // $BUMBLEKIN_ANALYTICS_PROPERTY overrides; empty when none is set up.
    static QString ANALYTICS_PROPERTY_ID();

private:
    static const SingletonEnforcer s_token;

    std::unique_ptr<stage::AnalyticsTracker> _tracker;
};
