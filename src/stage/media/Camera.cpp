#include "stage/media/Camera.h"

#include <algorithm>

namespace stage {

Camera::Camera()
    : m_listeners(std::make_shared<Listeners>())
{
}

Camera::~Camera() = default;

Subscription Camera::onFrame(FrameListener listener)
{
    auto entry = std::make_shared<Listener>(Listener { m_listeners->nextId++, std::move(listener) });
    m_listeners->list.push_back(entry);
    std::weak_ptr<Listeners> weakListeners = m_listeners;
    return Subscription([weakListeners, weakEntry = std::weak_ptr<Listener>(entry)] {
        auto entry = weakEntry.lock();
        if (!entry)
            return;
        // Cleared as well as removed, so a delivery already under way skips it.
        entry->fn = nullptr;
        if (auto listeners = weakListeners.lock()) {
            auto& list = listeners->list;
            list.erase(std::remove(list.begin(), list.end(), entry), list.end());
        }
    });
}

void Camera::publishFrame(QImage frame)
{
    m_latestFrame = std::move(frame);
    ++m_frameCount;
    // A snapshot of the list, and of the frame: a listener may stop the camera or unsubscribe.
    const auto snapshot = m_listeners->list;
    const QImage delivered = m_latestFrame;
    for (const auto& entry : snapshot) {
        if (entry->fn) {
            auto fn = entry->fn;
            fn(delivered);
        }
    }
}

} // namespace stage
