/*
 * Drives animations from the run loop's frame ticks and manages cancellable delayed calls. The
 * first play registers one frame listener that serves all plays, and it is released when the last
 * one is removed. Delayed calls sit in a map by id, and the loop's task carries only the id. The
 * closures given to the loop share a binding that the engine itself holds weakly, so an expired
 * binding means that nothing is registered any more. Lists are copied before walking, because
 * callbacks may start or stop animations.
 */
#include "stage/tween/TweenEngine.h"

#include "stage/display/DisplayObject.h"
#include "stage/tween/Timeline.h"
#include "stage/tween/Tween.h"

#include <algorithm>

namespace stage {

TweenEngine& TweenEngine::instance()
{
    return Runtime::current().service<TweenEngine>();
}

TweenEngine& TweenEngine::current()
{
    // The binding is also expired before first use and whenever the engine is idle; clearing then
    // finds nothing to drop.
    auto& engine = instance();
    // Nothing of ours is registered with a loop any more: what is left belonged to a
    // loop that was destroyed (its frame listener and calls went with it).
    if (engine.m_binding.expired())
        engine.forgetAll();
    return engine;
}

TweenEngine* TweenEngine::existing()
{
    return Runtime::exists() ? &current() : nullptr;
}

void TweenEngine::shutDown()
{
    // The loop may outlive the engine: its calls into the engine go first. What is still
    // playing at the end (a screen captured by a running slide) may call back into the
    // engine from its destructor.
    cancelCalls([](const PendingCall&) { return true; });
    forgetAll();
}

void TweenEngine::forgetAll()
{
    const auto playing = std::exchange(m_playing, {});
    const auto delayedCalls = std::exchange(m_delayedCalls, {});
    m_frames = {};
    // Others may still hold these animations; without this, isPlaying() would stay true although
    // nothing ticks them.
    for (const auto& animation : playing)
        animation->m_playing = false;
}

std::shared_ptr<TweenEngine::LoopBinding> TweenEngine::binding()
{
    // The caller must capture the returned pointer in what it registers with the loop. The engine
    // keeps only a weak one, so otherwise the binding would expire at once and the next call to
    // current() would drop everything.
    if (auto bound = current().m_binding.lock())
        return bound;
    auto bound = std::make_shared<LoopBinding>(LoopBinding { &RunLoop::instance() });
    m_binding = bound;
    return bound;
}

double TweenEngine::now()
{
    return binding()->loop->now();
}

void TweenEngine::add(std::shared_ptr<Animation> animation)
{
    // Must come before the push: binding() may clear the lists left from a destroyed loop, and
    // would take the new animation with them.
    auto bound = binding();
    m_playing.push_back(std::move(animation));
    if (!m_frames)
        m_frames = bound->loop->onFrame([this, bound] { frame(bound->loop->now()); });
}

void TweenEngine::remove(const Animation* animation)
{
    auto it = std::find_if(m_playing.begin(), m_playing.end(), [animation](const auto& a) { return a.get() == animation; });
    if (it != m_playing.end())
        m_playing.erase(it);
    // Idle: no frame work at all until something plays again.
    if (m_playing.empty())
        m_frames.reset();
}

void TweenEngine::frame(double nowMs)
{
    // A snapshot: what starts during this frame waits for the next one.
    const auto playing = m_playing;
    // The copied pointers also keep each animation alive through the loop if a callback removes it
    // from the engine.
    for (const auto& animation : playing)
        animation->tick(nowMs);
}

void TweenEngine::overwrite(const Tween& starting)
{
    // Copied because a tween left without properties is killed, which can change m_playing during
    // the walk.
    const auto playing = m_playing;
    for (const auto& animation : playing) {
        // Timelines fail this cast, so tweens inside them keep their properties.
        auto* other = dynamic_cast<Tween*>(animation.get());
        if (other && other != &starting && other->target().key() == starting.target().key())
            other->dropPropertiesOf(starting);
    }
}

TweenEngine::DelayedCall TweenEngine::delayedCall(double seconds, std::function<void()> fn, const void* owner)
{
    auto& engine = instance();
    const auto bound = engine.binding();
    const auto id = engine.m_nextCallId++;
    // The loop counts in milliseconds, so 1.5 seconds becomes 1500, and a negative delay becomes
    // 0. Capturing bound keeps the binding alive while the call is pending.
    const auto task = bound->loop->callLater(std::max(0.0, seconds) * 1000.0, [&engine, bound, id] { engine.runDelayedCall(id); });
    engine.m_delayedCalls.emplace(id, PendingCall { task, owner, std::move(fn) });
    return DelayedCall { id };
}

void TweenEngine::runDelayedCall(std::uint64_t id)
{
    auto it = m_delayedCalls.find(id);
    if (it == m_delayedCalls.end())
        return;
    // Taken out and erased before it runs, so that fn sees itself as no longer pending and may
    // schedule or cancel calls freely.
    auto fn = std::move(it->second.fn);
    m_delayedCalls.erase(it);
    fn();
}

bool TweenEngine::isPending(DelayedCall call)
{
    // Ids begin at 1, so a zero-initialized DelayedCall is never pending and can stand for no
    // call.
    const TweenEngine* engine = existing();
    return engine && engine->m_delayedCalls.count(static_cast<std::uint64_t>(call)) != 0;
}

void TweenEngine::cancelCalls(const std::function<bool(const PendingCall&)>& which)
{
    const auto bound = m_binding.lock();
    // Released after the walk, as releasing one may call the engine again.
    std::vector<std::function<void()>> cancelled;
    // The map is ordered by id, so the walk visits calls in the order they were scheduled. The
    // predicate must not change the map.
    for (auto it = m_delayedCalls.begin(); it != m_delayedCalls.end();) {
        if (!which(it->second)) {
            ++it;
            continue;
        }
        if (bound)
            bound->loop->cancel(it->second.task);
        cancelled.push_back(std::move(it->second.fn));
        it = m_delayedCalls.erase(it);
    }
}

void TweenEngine::killDelayedCallsTo(DelayedCall call)
{
    TweenEngine* engine = existing();
    if (!engine)
        return;
    auto it = engine->m_delayedCalls.find(static_cast<std::uint64_t>(call));
    if (it == engine->m_delayedCalls.end())
        return;
    if (const auto bound = engine->m_binding.lock())
        bound->loop->cancel(it->second.task);
    // Held until the function returns, so what it captured is released after the entry has left
    // the map.
    const auto cancelled = std::move(it->second.fn);
    engine->m_delayedCalls.erase(it);
}

void TweenEngine::killDelayedCallsTo(const void* owner)
{
    // A null owner matches the calls that were scheduled without one.
    if (TweenEngine* engine = existing())
        engine->cancelCalls([owner](const PendingCall& call) { return call.owner == owner; });
}

void TweenEngine::killTweensOf(const DisplayObject* object)
{
    // The cast selects the overload that takes a key; without it this function would call itself.
    killTweensOf(static_cast<const void*>(object));
}

void TweenEngine::killTweensOf(const void* key)
{
    TweenEngine* engine = existing();
    if (!engine)
        return;
    const auto playing = engine->m_playing;
    for (const auto& animation : playing) {
        auto* tween = dynamic_cast<Tween*>(animation.get());
        if (tween && tween->target().key() == key)
            tween->kill();
    }
}

void TweenEngine::killAll(const KillAllOptions& options)
{
    TweenEngine* found = existing();
    if (!found)
        return;
    TweenEngine& engine = *found;
    const auto playing = engine.m_playing;
    for (const auto& animation : playing) {
        // Whatever is not a timeline falls under the tweens option.
        const bool isTimeline = dynamic_cast<Timeline*>(animation.get()) != nullptr;
        if (isTimeline ? !options.timelines : !options.tweens)
            continue;
        // Completing runs callbacks; plays they start are not in the copied list and go on.
        if (options.complete)
            animation->complete();
        else
            animation->kill();
    }
    if (!options.delayedCalls)
        return;
    if (!options.complete) {
        engine.cancelCalls([](const PendingCall&) { return true; });
        return;
    }
    // Completed in the order they were scheduled; calls they schedule themselves stay pending.
    std::vector<std::function<void()>> due;
    engine.cancelCalls([&due](const PendingCall& call) {
        // Copied here because cancelCalls() moves the original out once this returns. The calls
        // run only after the walk, when they can change the map without disturbing it.
        due.push_back(call.fn);
        return true;
    });
    for (const auto& fn : due)
        fn();
}

int TweenEngine::playingCount()
{
    const TweenEngine* engine = existing();
    return engine ? static_cast<int>(engine->m_playing.size()) : 0;
}

} // namespace stage
