#pragma once

#include "app/view/homescreen/MomentView.h"
#include "stage/core/RunLoop.h"
#include "stage/events/Event.h"

#include <optional>
#include <vector>

// The loop's times at which a moment view's next turn passes its marks, each
// heard as it happens: its front goes (the flip starts), its back face shows,
// and the back face goes again (the turn back starts).
class MomentTurnTimes {
public:
    MomentTurnTimes(MomentView& view, const stage::RunLoop& loop)
    {
        const auto onItself = [this, &loop](stage::DisplayObject& object, const QString& type, std::optional<double>& when) {
            m_subscriptions.push_back(object.on(type, [&object, &when, &loop](stage::Event& e) {
                // Not what bubbles up from the parts inside it.
                if (e.target() == &object && !when)
                    when = loop.now();
            }));
        };
        onItself(*view.bubble(), stage::Events::Removed, flipStarted);
        onItself(*view.bubbleBack(), stage::Events::Added, backShown);
        onItself(*view.bubbleBack(), stage::Events::Removed, backLeft);
    }

    std::optional<double> flipStarted;
    std::optional<double> backShown;
    std::optional<double> backLeft;

private:
    std::vector<stage::Subscription> m_subscriptions;
};
