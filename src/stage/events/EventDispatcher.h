#pragma once

#include "stage/core/Subscription.h"
#include "stage/events/Event.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace stage {

// Synchronous event delivery. Listeners run in registration order over a
// snapshot of the list: one removed during a dispatch is not called after its
// removal, one added during a dispatch waits for the next event.
class EventDispatcher {
public:
    using Handler = std::function<void(Event&)>;

    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Virtual so that a wrapper can hand the listeners of some types to an object it wraps.
    [[nodiscard]] virtual Subscription on(const QString& type, Handler handler, ListenerPhase phase = ListenerPhase::TargetAndBubbling);

    // Typed form: the handler takes the event class it expects, e.g.
    // on<PointerEvent>("tap", [](PointerEvent& e) { ... }). Other classes are not passed.
    template<class E, class F>
    [[nodiscard]] Subscription on(const QString& type, F&& handler, ListenerPhase phase = ListenerPhase::TargetAndBubbling)
    {
        static_assert(std::is_base_of_v<Event, E>);
        return on(
            type,
            [h = std::forward<F>(handler)](Event& e) mutable {
                if (auto* typed = dynamic_cast<E*>(&e))
                    h(*typed);
            },
            phase);
    }

    bool hasEventListener(const QString& type) const;
    int listenerCount(const QString& type) const;
    // Delivers the event; returns false when a listener prevented its default.
    bool dispatchEvent(Event& event);

protected:
    // The chain of dispatchers the event travels along, nearest first (display
    // objects give their parents), and owners to keep alive while it travels.
    // Empty for a plain dispatcher.
    virtual void propagationPath(std::vector<EventDispatcher*>& path, std::vector<std::shared_ptr<const void>>& retain) const;
    // Called when the number of listeners of a type changes.
    virtual void listenerCountChanged(const QString& type, int count);

private:
    struct Listener {
        std::uint64_t id;
        Handler handler;
        ListenerPhase phase;
        bool removed = false;
    };
    using ListenerList = std::vector<std::shared_ptr<Listener>>;
    struct Table {
        EventDispatcher* owner;
        // A dispatcher hears a few types: a short list of them finds one as fast
        // as a hash would and takes a fraction of its memory, which counts in a
        // tree of thousands of objects.
        std::vector<std::pair<QString, ListenerList>> byType;
        std::uint64_t nextId = 1;

        std::vector<std::pair<QString, ListenerList>>::iterator find(const QString& type);
    };
    void deliver(Event& event, ListenerPhase phase);
    static void removeListener(const std::weak_ptr<Table>& table, const QString& type, std::uint64_t id);

    std::shared_ptr<Table> m_table;
};

} // namespace stage
