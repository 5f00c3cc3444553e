#pragma once

#include "stage/core/RunLoop.h"
#include "stage/core/Runtime.h"
#include "stage/core/Subscription.h"
#include "stage/display/Forward.h"
#include "stage/tween/Forward.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace stage {

// What TweenEngine::killAll stops, e.g. { .tweens = false, .timelines = false } for the delayed calls alone.
struct KillAllOptions {
    // Tweens and timelines jump to their end (calling onComplete) and delayed calls run now;
    // else nothing more is called.
    bool complete = false;
    bool tweens = true;
    bool delayedCalls = true;
    bool timelines = true;
};

// Plays every tween and timeline that is not inside a timeline, on the run loop's frame
// ticks, and keeps the delayed calls of the tween engine (run-loop calls it can cancel
// as a group, apart from other timers). The engine holds what it plays, so a tween
// started and forgotten runs to its end; it holds nothing once a play ends or is killed.
// It works on the run loop that is current when it gets its first play or delayed call,
// and forgets all of them when that loop is destroyed. Each runtime has one, which lets
// go of everything when the runtime ends; the static calls act on the current runtime's.
class TweenEngine : public Runtime::Service {
public:
    enum class DelayedCall : std::uint64_t {};

    // Calls fn once after seconds (exact to the clock, not to frames). owner, if given,
    // lets killDelayedCallsTo(owner) cancel every call it scheduled.
    static DelayedCall delayedCall(double seconds, std::function<void()> fn, const void* owner = nullptr);
    static bool isPending(DelayedCall call);
    static void killDelayedCallsTo(DelayedCall call);
    static void killDelayedCallsTo(const void* owner);

    // Kills the playing tweens (not those inside timelines) of a display object, or of
    // the target with that key.
    static void killTweensOf(const DisplayObject* object);
    static void killTweensOf(const void* key);

    // Stops what the options name: by default every tween, timeline and delayed call, uncompleted.
    static void killAll(const KillAllOptions& options = {});

    // How many tweens and timelines are playing, delays included.
    static int playingCount();

private:
    friend class Animation;
    friend class Tween;

    // What the engine registered with a run loop holds one of these; when the loop is
    // destroyed with everything registered in it, the binding expires.
    struct LoopBinding {
        RunLoop* loop;
    };
    struct PendingCall {
        RunLoop::TaskId task;
        const void* owner;
        std::function<void()> fn;
    };

    void shutDown() override;

    static TweenEngine& instance();
    // The instance, first cleared of what belonged to a loop that is gone.
    static TweenEngine& current();
    // The current one, or none without a runtime (and then nothing to stop).
    static TweenEngine* existing();
    // Lets go of every play and delayed call; what they held is released only once the
    // engine is empty, as releasing it may call back into the engine.
    void forgetAll();
    std::shared_ptr<LoopBinding> binding();
    double now();
    void add(std::shared_ptr<Animation> animation);
    void remove(const Animation* animation);
    // A tween that starts takes its properties over from the other playing tweens of its target.
    void overwrite(const Tween& starting);
    void frame(double nowMs);
    void runDelayedCall(std::uint64_t id);
    void cancelCalls(const std::function<bool(const PendingCall&)>& which);

    std::weak_ptr<LoopBinding> m_binding;
    Subscription m_frames;
    std::vector<std::shared_ptr<Animation>> m_playing;
    std::map<std::uint64_t, PendingCall> m_delayedCalls;
    std::uint64_t m_nextCallId = 1;
};

} // namespace stage
