#pragma once

#include "ActivityApp.h"

#include "app/Main.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivityCameraScreen.h"
#include "app/view/activity/ActivityStepScreen.h"
#include "app/view/activity/PictureTakeDeleteModule.h"

// Waits until the screen asked for has slid in; the requests on the way are not kept.
template<class Screen>
Screen* arrived(ActivityApp& app)
{
    app.wait(ActivityApp::SLIDE_MS);
    app.requests.clear();
    app.lastRequest.reset();
    return app.newest<Screen>();
}

// Asks for a screen of a record with a fresh run identifier and waits until it has slid in.
template<class Screen>
Screen* openRun(ActivityApp& app, const QString& screenId, const std::shared_ptr<ActivityData>& activity)
{
    activity->sessionId = DataModel::newSessionId();
    app.request(screenId, activity);
    return arrived<Screen>(app);
}

// Opens the steps as the description's Play does.
inline ActivityStepScreen* openSteps(ActivityApp& app, const std::shared_ptr<ActivityData>& activity)
{
    return openRun<ActivityStepScreen>(app, DataModel::ACTIVITY_STEPS, activity);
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

// A copy of a catalogue record under another title.
inline std::shared_ptr<ActivityData> retitled(const ActivityApp& app, const QString& catalogueId, const QString& title)
{
    auto activity = copyOf(app, catalogueId);
    activity->title = catalogueTitle(title);
    return activity;
}

// The photo area's take-photo button, and the middle of its empty print (the
// middle of the whole button lies between the print and its pill).
inline const stage::DisplayObject& takePhotoButton(const ActivityStepScreen& steps)
{
    return *steps.pictureTakeDeleteModule()->asset()->findByName(u"takePicBtn");
}
inline QPointF takePhotoPoint(const ActivityStepScreen& steps)
{
    return takePhotoButton(steps).getBounds(nullptr).topLeft() + QPointF(70, 115) * Main::appScale;
}

// Scrolls the steps to their end, where the photo area is, and taps its take-photo button.
inline void openCamera(ActivityApp& app, const ActivityStepScreen& steps)
{
    steps.scroller()->setScrollY(steps.scroller()->maxScroll());
    app.tap(takePhotoPoint(steps));
}

// Opens the camera from the photo area and takes a photo once the camera has started.
inline void takePhoto(ActivityApp& app, const ActivityStepScreen& steps)
{
    openCamera(app, steps);
    app.wait(500);
    app.tap(*steps.cameraScreen()->shutter());
}
