#pragma once

#include "stage/tween/Animation.h"
#include "stage/tween/Ease.h"
#include "stage/tween/TweenTarget.h"

#include <functional>
#include <memory>
#include <vector>

namespace stage {

struct TweenOptions {
    // Seconds between the tween's creation and its start; in a timeline, added to its position.
    double delay = 0;
    // Created without playing: play() it later, or add it to a timeline.
    bool paused = false;
    // Each time it leaves its start moving forward.
    std::function<void()> onStart = {};
    // After every step that changed the target.
    std::function<void()> onUpdate = {};
    // When its play reaches the end; in a timeline, when the playhead crosses its end forward.
    std::function<void()> onComplete = {};
};

// Animates named numeric properties of one target over a duration in seconds:
//   Tween::to(card, 0.5, {{"alpha", 0.8}, {"scaleX", 1}}, Ease::backOut, {.onComplete = [] { ... }});
// A tween starts counting at the clock time of its creation (plus its delay). to() reads
// its start values when it starts, so it goes on from wherever another animation left the
// target; from() and fromTo() put their start values on the target at once, at creation.
// When a tween that plays by itself starts, it takes its properties over from the other
// playing tweens of the same target: those stop animating them, and one left with nothing
// to animate is killed without completing. Unknown property names are logged and skipped.
class Tween final : public Animation {
public:
    static std::shared_ptr<Tween> to(TweenTarget target, double duration, const PropertyValues& values,
        Ease::Function ease = Ease::linear, TweenOptions options = {});
    // From the given values to the values the target has now.
    static std::shared_ptr<Tween> from(TweenTarget target, double duration, const PropertyValues& values,
        Ease::Function ease = Ease::linear, TweenOptions options = {});
    static std::shared_ptr<Tween> fromTo(TweenTarget target, double duration, const PropertyValues& from,
        const PropertyValues& to, Ease::Function ease = Ease::linear, TweenOptions options = {});

    double duration() const override { return m_duration; }
    double delay() const { return m_options.delay; }
    const TweenTarget& target() const { return m_target; }

private:
    friend class Timeline;
    friend class TweenEngine;

    // One animated property.
    struct Channel {
        QString name;
        double start = 0;
        double end = 0;
    };
    // Which values come from the target rather than from the caller.
    enum class Kind { To, From, FromTo };

    Tween(TweenTarget target, double duration, std::vector<Channel> channels, Ease::Function ease, TweenOptions options);
    static std::shared_ptr<Tween> create(TweenTarget target, double duration, Kind kind, std::vector<Channel> channels,
        Ease::Function ease, TweenOptions options);

    void render(double from, double time, bool forward, bool events) override;
    // Reads every channel's value into one of its ends (or only checks it can be read,
    // given none); a property that cannot be read is logged and dropped.
    void read(double Channel::*into);
    void apply(double progress) const;
    bool animates(QStringView property) const;
    // Stops animating the properties that starting animates now.
    void dropPropertiesOf(const Tween& starting);

    TweenTarget m_target;
    double m_duration;
    std::vector<Channel> m_channels;
    Ease::Function m_ease;
    TweenOptions m_options;
    // Whether the start values are known (to() reads them when it starts).
    bool m_startKnown = false;
    // Linear progress 0..1 as last drawn.
    double m_progress = 0;
};

} // namespace stage
