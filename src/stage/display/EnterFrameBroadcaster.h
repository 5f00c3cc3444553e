#pragma once

#include "stage/core/Forward.h"
#include "stage/core/Subscription.h"
#include "stage/display/Forward.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace stage {

// Runs the enter-frame listeners of every display object that has one, on or
// off the display, at each frame of the stage that owns it, in the order they
// started listening. An object takes itself out when it stops listening or
// goes; the broadcaster may go first. Held by a shared pointer. The frames of
// the loop tick while it has a member.
class EnterFrameBroadcaster : public std::enable_shared_from_this<EnterFrameBroadcaster> {
public:
    explicit EnterFrameBroadcaster(RunLoop& loop)
        : m_loop(loop)
    {
    }
    void broadcast();
    void add(DisplayObject& object);
    void remove(DisplayObject& object);
    bool contains(const DisplayObject& object) const;

private:
    RunLoop& m_loop;
    Subscription m_ticking;
    // Borrowed: every member removes itself before it is destroyed.
    std::vector<DisplayObject*> m_order;
    std::unordered_set<const DisplayObject*> m_members;
};

} // namespace stage
