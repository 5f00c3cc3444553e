/*
 * Moves named properties of a target between start and end values. The factories turn value lists
 * into channels and share create(), which puts given start values on the target and begins the
 * play unless it is paused. Later draws arrive in render(), which turns time into linear progress,
 * reads start values still unknown, writes the target through apply() and then runs callbacks. The
 * progress last drawn decides whether a draw is a start, a completion or no change at all.
 */
#include "stage/tween/Tween.h"

#include "stage/core/Log.h"
#include "stage/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

namespace stage {

// onComplete is copied into the base, which is initialized before options is moved into m_options.
// Both copies are needed: the base has one for the tween's own play, and render() calls the other
// inside a timeline.
Tween::Tween(TweenTarget target, double duration, std::vector<Channel> channels, Ease::Function ease, TweenOptions options)
    : Animation(options.onComplete, nullptr)
    , m_target(std::move(target))
    , m_duration(std::max(0.0, duration))
    , m_channels(std::move(channels))
    , m_ease(ease ? std::move(ease) : Ease::Function(Ease::linear))
    , m_options(std::move(options))
{
}

std::shared_ptr<Tween> Tween::to(TweenTarget target, double duration, const PropertyValues& values,
    Ease::Function ease, TweenOptions options)
{
    std::vector<Channel> channels;
    for (const auto& [name, value] : values)
        channels.push_back({ name, 0, value });
    return create(std::move(target), duration, Kind::To, std::move(channels), std::move(ease), std::move(options));
}

std::shared_ptr<Tween> Tween::from(TweenTarget target, double duration, const PropertyValues& values,
    Ease::Function ease, TweenOptions options)
{
    std::vector<Channel> channels;
    for (const auto& [name, value] : values)
        channels.push_back({ name, value, 0 });
    return create(std::move(target), duration, Kind::From, std::move(channels), std::move(ease), std::move(options));
}

std::shared_ptr<Tween> Tween::fromTo(TweenTarget target, double duration, const PropertyValues& from,
    const PropertyValues& to, Ease::Function ease, TweenOptions options)
{
    std::vector<Channel> channels;
    for (const auto& [name, value] : to) {
        // The list of end values decides what is animated: a name found only among the start
        // values is ignored without a log entry.
        auto start = std::find_if(from.begin(), from.end(), [&name = name](const auto& f) { return f.first == name; });
        if (start == from.end())
            Log::debug(tweenLog(), QStringLiteral("Tween: \"%1\" has an end value but no start value").arg(name));
        else
            channels.push_back({ name, start->second, value });
    }
    return create(std::move(target), duration, Kind::FromTo, std::move(channels), std::move(ease), std::move(options));
}

std::shared_ptr<Tween> Tween::create(TweenTarget target, double duration, Kind kind, std::vector<Channel> channels,
    Ease::Function ease, TweenOptions options)
{
    // Both are taken out now because options is moved into the constructor below.
    const bool paused = options.paused;
    const double delay = options.delay;
    auto tween = std::shared_ptr<Tween>(new Tween(std::move(target), duration, std::move(channels), std::move(ease), std::move(options)));
    if (tween->m_target.alive()) {
        // Unknown names are reported here, where the tween is made, whatever its kind.
        tween->read(kind == Kind::From ? &Channel::end : nullptr);
        if (kind != Kind::To) {
            // Without this the first draw that moves the tween would replace the given start
            // values with whatever the target holds then.
            tween->m_startKnown = true;
            tween->apply(0);
        }
    }
    if (!paused)
        tween->playAfter(delay);
    return tween;
}

void Tween::read(double Channel::*into)
{
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        const auto value = m_target.get(it->name);
        if (!value) {
            Log::debug(tweenLog(), QStringLiteral("Tween: the target has no numeric property \"%1\"").arg(it->name));
            it = m_channels.erase(it);
            continue;
        }
        // The member pointer selects which end of the channel, start or end, receives the value.
        if (into)
            (*it).*into = *value;
        ++it;
    }
}

void Tween::render(double, double time, bool forward, bool events)
{
    // A tween of no length is either not yet applied or applied; at its own position
    // the direction decides, so a backward pass onto it undoes it.
    const double progress = m_duration > 0 ? std::clamp(time / m_duration, 0.0, 1.0)
                                           : (time > 0 || (time == 0 && forward) ? 1.0 : 0.0);
    // A draw that changes nothing writes nothing and calls nothing, so a timeline can draw all its
    // children at each step. As progress begins at 0, a draw at time 0 does not yet read the start
    // values of to().
    if (progress == m_progress)
        return;
    if (!m_target.alive()) {
        if (!inTimeline())
            kill();
        return;
    }
    if (!m_startKnown) {
        // Read once only: a replay or a backward play uses the same start values again.
        m_startKnown = true;
        read(&Channel::start);
    }
    // Both must be worked out before m_progress is overwritten. A step straight from 0 to 1 is
    // starting and completing at once, and runs onStart, onUpdate and onComplete in that order.
    const bool starting = forward && m_progress == 0;
    const bool completing = forward && progress == 1;
    m_progress = progress;
    apply(progress);
    if (starting && !inTimeline())
        TweenEngine::instance().overwrite(*this);
    if (!events)
        return;
    if (starting && m_options.onStart)
        m_options.onStart();
    if (m_options.onUpdate)
        m_options.onUpdate();
    // Only for a tween in a timeline, whose own play never ends; outside one, the base class calls
    // its copy and this would be a second call.
    if (completing && inTimeline() && m_options.onComplete)
        m_options.onComplete();
}

void Tween::apply(double progress) const
{
    // The ends bypass the ease function, so a custom one that misses 0 or 1 still lands on the
    // exact values. Between them, an eased value above 1 overshoots: 1.1 on a channel from 0 to 10
    // gives 11.
    const double eased = progress <= 0 ? 0 : progress >= 1 ? 1 : m_ease(progress);
    for (const auto& channel : m_channels)
        m_target.set(channel.name, std::lerp(channel.start, channel.end, eased));
}

bool Tween::animates(QStringView property) const
{
    return std::any_of(m_channels.begin(), m_channels.end(), [property](const auto& c) { return c.name == property; });
}

void Tween::dropPropertiesOf(const Tween& starting)
{
    // A tween still waiting to start keeps everything: it will take over in its turn.
    if (m_progress == 0)
        return;
    // Matching is by name, so a tween of alpha and x goes on with x when the starting one animates
    // only alpha.
    std::erase_if(m_channels, [&starting](const Channel& c) { return starting.animates(c.name); });
    if (m_channels.empty())
        kill();
}

} // namespace stage
