#pragma once

#include "stage/tween/Animation.h"
#include "stage/tween/Ease.h"
#include "stage/tween/Forward.h"
#include "stage/tween/TweenTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stage {

struct TimelineOptions {
    // When a forward play reaches the end.
    std::function<void()> onComplete = {};
    // When a backward play reaches the start.
    std::function<void()> onReverseComplete = {};
};

// Tweens, instant property sets and callbacks placed at positions in seconds, played
// together by one playhead that can run both ways:
//   auto flip = Timeline::create({.onComplete = [] { ... }});
//   flip->set(back, {{"alpha", 0}}, 0).call(swapFaces, 0).to(front, 0.2, {{"rotationY", 90}}, Ease::linear, 0);
//   flip->play(); ... flip->reverse();
// A timeline is created paused; its length is the end of its last child. Drawing a position
// puts every child in the state that position means, whichever way the playhead came:
// a tween shows its value for that time (its start value before it, its end value after
// it, once it has started). A set is in effect after its position; when the playhead moves
// back before it, it is undone, restoring the values the target had when it first took
// effect. On a set's own position it is in effect if the playhead arrived moving forward
// and undone if it arrived moving backward.
// A callback runs when the playhead crosses its position during a play: moving forward
// from a to b it runs if a < position <= b, moving backward if b <= position < a. So a
// callback is not run by a play that starts on its position (a callback at 0 is not run
// by playing forward from 0), and one at 0 runs when a backward play arrives at the start.
// seek() runs no callbacks. Build the timeline before it first plays.
class Timeline final : public Animation {
public:
    static std::shared_ptr<Timeline> create(TimelineOptions options = {});

    // Takes the tween over from the engine (a tween belongs to one timeline at most);
    // its delay is added to the position.
    Timeline& add(const std::shared_ptr<Tween>& tween, double position);
    Timeline& to(TweenTarget target, double duration, const PropertyValues& values, Ease::Function ease, double position);
    Timeline& fromTo(TweenTarget target, double duration, const PropertyValues& from, const PropertyValues& to,
        Ease::Function ease, double position);
    Timeline& set(TweenTarget target, const PropertyValues& values, double position);
    Timeline& call(std::function<void()> fn, double position);

    double duration() const override { return m_duration; }

private:
    struct Entry {
        double position;
        std::shared_ptr<Tween> tween;
        std::shared_ptr<const std::function<void()>> callback;
    };

    explicit Timeline(TimelineOptions options);
    void insert(Entry entry, double end);
    void render(double from, double time, bool forward, bool events) override;

    // By position; entries at the same position in the order they were added.
    std::vector<Entry> m_entries;
    double m_duration = 0;
};

} // namespace stage
