#include "stage/events/Event.h"

#include <utility>

namespace stage {

Event::Event(QString type, bool bubbles, bool cancelable)
    : m_type(std::move(type))
    , m_bubbles(bubbles)
    , m_cancelable(cancelable)
{
}

// Clears the travel state so that one event object can be sent again; a default already prevented
// stays prevented.
void Event::beginDispatch(EventDispatcher* target)
{
    m_target = target;
    m_currentTarget = nullptr;
    m_phase = EventPhase::None;
    m_stopPropagation = false;
    m_stopImmediate = false;
}

} // namespace stage
