#pragma once

#include "stage/core/Subscription.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace stage {

// Listeners of one kind of news (a camera's frames, its failures). Each is
// called in the order it was added until its subscription ends; a listener may
// end any subscription, its own too, or destroy the owner of the list while it
// is called.
template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    [[nodiscard]] Subscription add(Listener listener)
    {
        auto entry = std::make_shared<Entry>(Entry { std::move(listener) });
        m_entries->push_back(entry);
        std::weak_ptr<Entries> weakEntries = m_entries;
        return Subscription([weakEntries, weakEntry = std::weak_ptr<Entry>(entry)] {
            auto entry = weakEntry.lock();
            if (!entry)
                return;
            // Cleared as well as removed, so a call already under way skips it.
            entry->fn = nullptr;
            if (auto entries = weakEntries.lock())
                entries->erase(std::remove(entries->begin(), entries->end(), entry), entries->end());
        });
    }

    // Over a snapshot: a listener added meanwhile waits for the next call.
    void notify(Args... args) const
    {
        const Entries snapshot = *m_entries;
        for (const auto& entry : snapshot) {
            if (entry->fn) {
                const Listener fn = entry->fn;
                fn(args...);
            }
        }
    }

private:
    struct Entry {
        Listener fn;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};

} // namespace stage
