/*
 * Keeps the playhead of an animation and moves it by clock ticks from the TweenEngine, by seeking
 * or by completing at once. Every move goes through drawAt(), which stores the clamped time and
 * then calls render(). A play is described by a start moment and a start time, from which each
 * tick works out its position afresh. Because callbacks may start, stop or seek the same
 * animation, m_playState changes with each such call and lets the code that called them notice.
 */
#include "stage/tween/Animation.h"

#include "stage/tween/TweenEngine.h"

#include <algorithm>
#include <utility>

namespace stage {

Animation::Animation(std::function<void()> onComplete, std::function<void()> onReverseComplete)
    : m_onComplete(std::move(onComplete))
    , m_onReverseComplete(std::move(onReverseComplete))
{
}

Animation::~Animation() = default;

double Animation::progress() const
{
    const double d = duration();
    return d > 0 ? m_time / d : 0;
}

void Animation::play()
{
    startPlaying(false, 0);
}

void Animation::reverse()
{
    startPlaying(true, 0);
}

void Animation::pause()
{
    stopPlaying();
}

void Animation::resume()
{
    startPlaying(m_reversed, 0);
}

void Animation::restart()
{
    seek(0);
    play();
}

void Animation::playAfter(double delaySeconds)
{
    startPlaying(false, delaySeconds);
}

void Animation::seek(double time)
{
    const double t = std::clamp(time, 0.0, duration());
    // A seek from within a callback makes the draw under way skip its completion.
    ++m_playState;
    drawAt(t, t >= m_time, false);
    // A running play goes on from the new time instead of jumping back to the old clock line.
    if (m_playing) {
        m_playStartMs = TweenEngine::instance().now();
        m_playStartTime = m_time;
    }
}

void Animation::setProgress(double progress)
{
    seek(progress * duration());
}

void Animation::complete()
{
    // A callback may drop the last outside reference; this one keeps the object alive until the
    // method returns.
    const auto keepAlive = shared_from_this();
    stopPlaying();
    // Read after stopPlaying(), which changes the counter itself.
    const auto state = m_playState;
    drawAt(duration(), true, true);
    if (state == m_playState && m_onComplete)
        m_onComplete();
}

void Animation::kill()
{
    stopPlaying();
}

void Animation::drawAt(double time, bool forward, bool events)
{
    ++m_draws;
    // Moved first, so a callback of this draw that starts a play starts it from here.
    const double from = std::exchange(m_time, std::clamp(time, 0.0, duration()));
    render(from, time, forward, events);
}

void Animation::joinTimeline()
{
    stopPlaying();
    m_inTimeline = true;
}

void Animation::startPlaying(bool reversed, double delaySeconds)
{
    // Once in a timeline, an animation ignores requests to play by itself.
    if (m_inTimeline)
        return;
    auto& engine = TweenEngine::instance();
    ++m_playState;
    m_reversed = reversed;
    m_playStartMs = engine.now() + std::max(0.0, delaySeconds) * 1000.0;
    m_playStartTime = m_time;
    // Already playing means already in the engine; only the start values change.
    if (!m_playing) {
        m_playing = true;
        engine.add(shared_from_this());
    }
}

void Animation::stopPlaying()
{
    ++m_playState;
    if (!m_playing)
        return;
    m_playing = false;
    TweenEngine::instance().remove(this);
}

void Animation::tick(double nowMs)
{
    if (!m_playing || nowMs < m_playStartMs)
        return;
    const auto keepAlive = shared_from_this();
    const double elapsed = (nowMs - m_playStartMs) / 1000.0;
    const double end = m_reversed ? 0 : duration();
    // With duration 2, a start at 1.5 and 0.75 seconds elapsed, 2.25 is clamped to exactly 2, so
    // the comparison with end below is reliable.
    const double t = std::clamp(m_playStartTime + (m_reversed ? -elapsed : elapsed), 0.0, duration());
    const auto state = m_playState;
    drawAt(t, !m_reversed, true);
    if (state != m_playState || t != end)
        return;
    stopPlaying();
    const auto& done = m_reversed ? m_onReverseComplete : m_onComplete;
    if (done)
        done();
}

} // namespace stage
