#include "stage/display/EnterFrameBroadcaster.h"

#include "stage/core/RunLoop.h"
#include "stage/display/DisplayObject.h"

#include <algorithm>

namespace stage {

void EnterFrameBroadcaster::add(DisplayObject& object)
{
    if (!m_members.insert(&object).second)
        return;
    if (m_order.empty())
        m_ticking = m_loop.holdFrames();
    m_order.push_back(&object);
}

void EnterFrameBroadcaster::remove(DisplayObject& object)
{
    if (!m_members.erase(&object))
        return;
    m_order.erase(std::remove(m_order.begin(), m_order.end(), &object), m_order.end());
    if (m_order.empty())
        m_ticking.reset();
}

bool EnterFrameBroadcaster::contains(const DisplayObject& object) const
{
    return m_members.count(&object) != 0;
}

void EnterFrameBroadcaster::broadcast()
{
    if (m_order.empty())
        return;
    // Held to the end: a listener may destroy the stage that owns the broadcaster.
    const auto self = shared_from_this();
    // A snapshot: an object that starts listening during the frame waits for the next
    // one, and one that stops (or goes) is skipped.
    const auto snapshot = m_order;
    for (DisplayObject* object : snapshot) {
        if (!m_members.count(object))
            continue;
        std::shared_ptr<DisplayObject> hold = object->weak_from_this().lock();
        Event e(Events::EnterFrame);
        object->dispatchEvent(e);
    }
}

} // namespace stage
