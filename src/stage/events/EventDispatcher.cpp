/*
 * Keeps listeners in a table grouped by event type and sends events through them synchronously.
 * dispatchEvent fixes the route once, then calls deliver for each dispatcher on it, and deliver
 * runs the listeners of the matching phase. The table is shared so that a Subscription can hold it
 * weakly and a running delivery can hold it strongly, each independent of the dispatcher's own
 * lifetime.
 */
#include "stage/events/EventDispatcher.h"

#include <algorithm>

namespace stage {

EventDispatcher::EventDispatcher()
    : m_table(std::make_shared<Table>())
{
    // removeListener is static and has only the table, so it reaches the listenerCountChanged hook
    // through this pointer.
    m_table->owner = this;
}

EventDispatcher::~EventDispatcher()
{
    // Subscriptions that outlive us find the table expired and do nothing.
    for (auto& [type, list] : m_table->byType)
        for (auto& l : list)
            l->removed = true;
}

std::vector<std::pair<QString, EventDispatcher::ListenerList>>::iterator EventDispatcher::Table::find(const QString& type)
{
    return std::find_if(byType.begin(), byType.end(), [&type](const auto& entry) { return entry.first == type; });
}

Subscription EventDispatcher::on(const QString& type, Handler handler, ListenerPhase phase)
{
    auto listener = std::make_shared<Listener>(Listener { m_table->nextId++, std::move(handler), phase });
    auto it = m_table->find(type);
    if (it == m_table->byType.end()) {
        m_table->byType.emplace_back(type, ListenerList {});
        it = std::prev(m_table->byType.end());
    }
    auto& list = it->second;
    list.push_back(listener);
    // The count covers both phases together.
    listenerCountChanged(type, static_cast<int>(list.size()));
    std::weak_ptr<Table> weak = m_table;
    // Captures the id rather than a position, since positions shift when earlier listeners are
    // removed.
    return Subscription([weak, type, id = listener->id] { removeListener(weak, type, id); });
}

void EventDispatcher::removeListener(const std::weak_ptr<Table>& weak, const QString& type, std::uint64_t id)
{
    auto table = weak.lock();
    if (!table)
        return;
    auto it = table->find(type);
    if (it == table->byType.end())
        return;
    auto& list = it->second;
    auto pos = std::find_if(list.begin(), list.end(), [id](const auto& l) { return l->id == id; });
    if (pos == list.end())
        return;
    (*pos)->removed = true;
    // This shortens only the live list. A delivery in progress still holds the listener in its
    // snapshot and skips it by the flag set above.
    list.erase(pos);
    // Taken before the type's entry is erased, because list refers into that entry.
    const int count = static_cast<int>(list.size());
    if (count == 0)
        table->byType.erase(it);
    table->owner->listenerCountChanged(type, count);
}

bool EventDispatcher::hasEventListener(const QString& type) const
{
    auto it = m_table->find(type);
    return it != m_table->byType.end() && !it->second.empty();
}

int EventDispatcher::listenerCount(const QString& type) const
{
    auto it = m_table->find(type);
    return it == m_table->byType.end() ? 0 : static_cast<int>(it->second.size());
}

void EventDispatcher::propagationPath(std::vector<EventDispatcher*>&, std::vector<std::shared_ptr<const void>>&) const { }

void EventDispatcher::listenerCountChanged(const QString&, int) { }

void EventDispatcher::deliver(Event& event, ListenerPhase phase)
{
    auto it = m_table->find(event.type());
    if (it == m_table->byType.end())
        return;
    // Copies the pointers, not the listeners, so a removed flag set during the loop is seen here.
    const auto snapshot = it->second;
    // Keep the table alive even if a listener destroys this dispatcher.
    auto keepAlive = m_table;
    for (const auto& listener : snapshot) {
        if (listener->removed || listener->phase != phase)
            continue;
        // Each call runs a fresh copy, so changes a handler makes to its own by-value captures
        // don't last until the next event.
        auto handler = listener->handler;
        handler(event);
        if (event.immediatePropagationStopped())
            break;
    }
}

// With a path of parent, stage, the order is stage and parent capturing, then this target, then
// parent and stage bubbling. The path is collected before any listener runs, so moving the object
// meanwhile doesn't alter the route. A plain stopPropagation lets the current dispatcher's
// remaining listeners finish and takes effect before the next one.
bool EventDispatcher::dispatchEvent(Event& event)
{
    event.beginDispatch(this);
    std::vector<EventDispatcher*> path;
    std::vector<std::shared_ptr<const void>> retain;
    propagationPath(path, retain);

    // Capture: from the outermost ancestor down to the parent.
    for (auto it = path.rbegin(); it != path.rend() && !event.propagationStopped(); ++it) {
        event.setCurrent(*it, EventPhase::Capturing);
        (*it)->deliver(event, ListenerPhase::Capturing);
    }
    if (!event.propagationStopped()) {
        event.setCurrent(this, EventPhase::AtTarget);
        // Capturing listeners on the target itself are not called; they hear only events from
        // below.
        deliver(event, ListenerPhase::TargetAndBubbling);
    }
    if (event.bubbles()) {
        for (auto* ancestor : path) {
            if (event.propagationStopped())
                break;
            event.setCurrent(ancestor, EventPhase::Bubbling);
            ancestor->deliver(event, ListenerPhase::TargetAndBubbling);
        }
    }
    event.setCurrent(nullptr, EventPhase::None);
    return !event.isDefaultPrevented();
}

} // namespace stage
