#pragma once

#include "OpenSteps.h"

#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "app/view/activity/ActivityFunnyFaceScreen.h"
#include "stage/media/Cameras.h"
#include "stage/media/SyntheticCameraProvider.h"

// The catalogue's funny-face activity.
inline const QString FUNNY_FACE_ACTIVITY = QStringLiteral("21");
// The start-up cover and its fade, with a frame to spare.
inline constexpr double COVER_GONE_MS = ActivityCameraScreen::COVER_MS + ActivityCameraScreen::COVER_FADE_SECONDS * 1000 + 20;
// The pause between the photos and its fade, with a frame to spare.
inline constexpr double POSE_HELD_MS = ActivityFunnyFaceScreen::HOLD_POSE_MS + ActivityFunnyFaceScreen::HOLD_POSE_FADE_SECONDS * 1000 + 20;

// The steps of the funny-face activity, then their Next, as a parent goes;
// waits until the funny-face screen has slid in.
inline ActivityFunnyFaceScreen* openFunnyFace(ActivityApp& app)
{
    ActivityStepScreen* steps = openSteps(app, FUNNY_FACE_ACTIVITY);
    if (!steps)
        return nullptr;
    app.tap(*steps->bottomNavigation()->nextButton());
    return arrived<ActivityFunnyFaceScreen>(app);
}

// A device with this many synthetic cameras while it lives (the app's own has two).
class CamerasOnDevice {
public:
    CamerasOnDevice(ActivityApp& app, int count)
        : m_installed(stage::Cameras::install(std::make_shared<stage::SyntheticCameraProvider>(count, app.app.shell.runLoop())))
    {
    }

private:
    stage::Subscription m_installed;
};

inline void tapShutter(ActivityApp& app, const ActivityFunnyFaceScreen& screen)
{
    app.tap(*screen.shutter());
}

// Both photos: the baby's, the pause (with two cameras), the parent's.
inline void takePair(ActivityApp& app, const ActivityFunnyFaceScreen& screen)
{
    tapShutter(app, screen);
    if (screen.tint())
        app.wait(POSE_HELD_MS);
    tapShutter(app, screen);
}

inline stage::DisplayObject& compositeButton(const ActivityFunnyFaceScreen& screen, QStringView name)
{
    return *screen.funnyFaceCompositeAsset()->childByName(name);
}
