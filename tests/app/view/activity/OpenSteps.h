#pragma once

#include "ActivityApp.h"

#include "app/view/activity/ActivityStepScreen.h"

// Opens the steps of a record with a fresh run identifier, as the description's
// Play does, and waits until they have slid in; the request is not kept.
inline ActivityStepScreen* openSteps(ActivityApp& app, const std::shared_ptr<ActivityData>& activity)
{
    activity->sessionId = DataModel::newSessionId();
    app.request(DataModel::ACTIVITY_STEPS, activity);
    app.wait(ActivityApp::SLIDE_MS);
    app.requests.clear();
    app.lastRequest.reset();
    return app.newest<ActivityStepScreen>();
}

inline ActivityStepScreen* openSteps(ActivityApp& app, const QString& catalogueId)
{
    return openSteps(app, app.activity(catalogueId));
}

// A copy of a catalogue record, to change for one test.
inline std::shared_ptr<ActivityData> copyOf(const ActivityApp& app, const QString& catalogueId)
{
    return std::make_shared<ActivityData>(*app.activity(catalogueId));
}
