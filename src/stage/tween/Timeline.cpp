/*
 * Keeps tweens and callbacks in one list sorted by position and draws them from a single playhead.
 * The building methods all end in insert(), which also extends the length; sets and tweens made
 * here are created paused, so the engine never plays them. A draw walks the list, hands each tween
 * its local time and runs the callbacks whose positions were crossed.
 */
#include "stage/tween/Timeline.h"

#include "stage/tween/Tween.h"

#include <algorithm>

namespace stage {

Timeline::Timeline(TimelineOptions options)
    : Animation(std::move(options.onComplete), std::move(options.onReverseComplete))
{
}

std::shared_ptr<Timeline> Timeline::create(TimelineOptions options)
{
    return std::shared_ptr<Timeline>(new Timeline(std::move(options)));
}

Timeline& Timeline::add(const std::shared_ptr<Tween>& tween, double position)
{
    tween->joinTimeline();
    // The delay shifts the start: position 0.5 with delay 0.2 starts at 0.7. A negative sum is
    // raised to 0.
    const double start = std::max(0.0, position + tween->delay());
    insert({ start, tween, nullptr }, start + tween->duration());
    return *this;
}

Timeline& Timeline::to(TweenTarget target, double duration, const PropertyValues& values, Ease::Function ease, double position)
{
    return add(Tween::to(std::move(target), duration, values, std::move(ease), { .paused = true }), position);
}

Timeline& Timeline::fromTo(TweenTarget target, double duration, const PropertyValues& from, const PropertyValues& to,
    Ease::Function ease, double position)
{
    return add(Tween::fromTo(std::move(target), duration, from, to, std::move(ease), { .paused = true }), position);
}

Timeline& Timeline::set(TweenTarget target, const PropertyValues& values, double position)
{
    // A tween of length 0 has only progress 0 or 1, so it switches between the old and new values
    // without steps between.
    return add(Tween::to(std::move(target), 0, values, Ease::linear, { .paused = true }), position);
}

Timeline& Timeline::call(std::function<void()> fn, double position)
{
    const double at = std::max(0.0, position);
    insert({ at, nullptr, std::make_shared<const std::function<void()>>(std::move(fn)) }, at);
    return *this;
}

void Timeline::insert(Entry entry, double end)
{
    // upper_bound finds the place behind entries of equal position, which keeps those in the order
    // they were added.
    auto after = std::upper_bound(m_entries.begin(), m_entries.end(), entry.position,
        [](double position, const Entry& e) { return position < e.position; });
    m_entries.insert(after, std::move(entry));
    m_duration = std::max(m_duration, end);
}

void Timeline::render(double from, double time, bool forward, bool events)
{
    // If a callback draws this timeline elsewhere, the count changes and the walk stops, so stale
    // positions do not overwrite the newer draw.
    const auto draw = draws();
    // A snapshot, so a callback that adds children does not disturb this draw.
    const auto entries = m_entries;
    auto visit = [&](const Entry& entry) {
        if (entry.tween) {
            // Local time may be negative or past the tween's end; the tween clamps it itself.
            entry.tween->drawAt(time - entry.position, forward, events);
        } else if (events) {
            const double at = entry.position;
            // One end is left out so that consecutive steps do not run a callback twice: at
            // position 1, the step 0.9 to 1 runs it and 1 to 1.1 does not.
            if (forward ? (from < at && at <= time) : (time <= at && at < from))
                (*entry.callback)();
        }
        return draw == draws();
    };
    // Forward in position order, backward in the opposite order, so that of two children
    // at one position the later one wins going forward and the earlier one going back.
    if (forward) {
        for (const auto& entry : entries)
            if (!visit(entry))
                return;
    } else {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (!visit(*it))
                return;
    }
}

} // namespace stage
