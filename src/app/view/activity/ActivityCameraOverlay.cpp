/*
 * Runs one camera screen at a time on top of a borrowed owner and turns its two events into
 * callbacks. m_owner and m_screen are set and cleared together, so a non-null m_screen also
 * vouches for the owner pointer.
 */
#include "app/view/activity/ActivityCameraOverlay.h"

#include "app/events/ViewEvent.h"
#include "app/view/activity/ActivityCameraScreen.h"

ActivityCameraOverlay::ActivityCameraOverlay() = default;

ActivityCameraOverlay::~ActivityCameraOverlay() = default;

void ActivityCameraOverlay::open(stage::Container& owner, std::shared_ptr<ActivityData> data, Reports reports)
{
    if (m_screen)
        return;
    m_owner = &owner;
    m_screen = owner.addChild(std::make_shared<ActivityCameraScreen>(std::move(data)));
    // Closing comes before the report, so the owner finds screen() null in its callback and can
    // bring back what it had moved aside for the camera. An empty callback is allowed.
    const auto closeThen = [this](const std::function<void()>& report) {
        return [this, report](stage::Event&) {
            close();
            if (report)
                report();
        };
    };
    m_complete = m_screen->on(ViewEvent::CAMERA_COMPLETE, closeThen(reports.onPhoto));
    m_unavailable = m_screen->on(ViewEvent::CAMERA_UNAVAILABLE, closeThen(reports.onUnavailable));
}

void ActivityCameraOverlay::close()
{
    m_complete.reset();
    m_unavailable.reset();
    if (!m_screen)
        return;
    m_owner->removeChild(m_screen.get());
    m_screen->dispose();
    m_screen.reset();
    m_owner = nullptr;
}

void ActivityCameraOverlay::transitionStart()
{
    if (m_screen)
        m_screen->transitionStart();
}

void ActivityCameraOverlay::transitionComplete()
{
    if (m_screen)
        m_screen->transitionComplete();
}
