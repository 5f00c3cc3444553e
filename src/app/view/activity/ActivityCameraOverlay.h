#pragma once

#include "app/model/data/activity/ActivityData.h"
#include "stage/core/Subscription.h"
#include "stage/display/Forward.h"

#include <functional>
#include <memory>

class ActivityCameraScreen;

// The camera an activity screen opens over itself (it is no step of the
// navigation): on top of the owner's children until it reports, then taken off
// and disposed before the owner hears of it.
class ActivityCameraOverlay {
public:
    struct Reports {
        // A photo was taken: it is the camera controller's snapshot 0.
        std::function<void()> onPhoto = {};
        // No camera could be opened, or the camera failed; the user has been told.
        std::function<void()> onUnavailable = {};
    };

    ActivityCameraOverlay();
    ~ActivityCameraOverlay();

    // Opens the camera over owner (borrowed, it must outlive the overlay or
    // close it); nothing while it is open.
    void open(stage::Container& owner, std::shared_ptr<ActivityData> data, Reports reports);
    // Takes the camera off its owner and disposes it; nothing while it is closed.
    void close();
    // The owner's screen starts to leave, or has come back: the camera stops
    // meanwhile, as a screen's own camera does.
    void transitionStart();
    void transitionComplete();

    // The camera screen while it is open.
    const std::shared_ptr<ActivityCameraScreen>& screen() const { return m_screen; }

private:
    stage::Container* m_owner = nullptr;
    std::shared_ptr<ActivityCameraScreen> m_screen;
    stage::Subscription m_complete;
    stage::Subscription m_unavailable;
};
