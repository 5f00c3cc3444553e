#pragma once

#include "stage/core/Clock.h"
#include "stage/core/Subscription.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace stage {

// The one loop of the app thread: a heap of due calls and the frame tick, all
// read from a Clock. A shell drives it: the device shell from Qt's event loop
// with a steady clock, the headless shell by advancing a manual clock.
// Frames tick only while something needs them (a frame listener, a hold, a
// requested frame); otherwise the loop sleeps until its next call. Frames that
// do tick fall on the same times as they would if the loop ticked always.
class RunLoop {
public:
    using TaskId = std::uint64_t;
    // Whether a frame listener keeps the frames ticking by itself.
    enum class Ticking {
        // The loop ticks while the listener is subscribed.
        Keep,
        // It runs on the frames that tick for others; its owner holds frames while it has work.
        Follow,
    };

    explicit RunLoop(Clock& clock, double frameRate = 60);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The loop of the app thread: the current runtime's latest loop that still lives.
    // instance() throws std::logic_error when there is none.
    static RunLoop& instance();
    static bool hasInstance();

    Clock& clock() const { return m_clock; }
    // Expires when the loop is destroyed, for those that may outlive it.
    std::weak_ptr<void> lifetime() const { return m_alive; }
    double now() const { return m_clock.nowMs(); }

    // Runs fn once, delayMs from now (0 = at the next turn). Calls due at the
    // same time run in the order they were scheduled.
    TaskId callLater(double delayMs, std::function<void()> fn);
    void cancel(TaskId id);
    bool isPending(TaskId id) const;

    // Thread-safe: runs fn on the app thread at the next turn of the loop.
    void post(std::function<void()> fn);
    // Called when work may be due sooner than nextDueTime() said: on the posting
    // thread after a post(), on the app thread after a call or a frame is asked for
    // outside a turn of the loop. A shell that sleeps until the next due time sets
    // it (before any other thread may post) to wake up and look again.
    void setWakeHandler(std::function<void()> wake);

    // Work started on another thread that will post its results to the loop,
    // in flight while this lives: the worker drops it after its last post.
    class BackgroundWork {
    public:
        ~BackgroundWork();
        BackgroundWork(const BackgroundWork&) = delete;
        BackgroundWork& operator=(const BackgroundWork&) = delete;

    private:
        friend class RunLoop;
        struct InFlight;
        explicit BackgroundWork(std::shared_ptr<InFlight> inFlight);
        std::shared_ptr<InFlight> m_inFlight;
    };
    // Called on the app thread before the work starts. A manual clock's advance()
    // waits for all work in flight before each of its steps, so that such work
    // takes no time on a manual clock and a scripted run sees its results at once.
    [[nodiscard]] std::unique_ptr<BackgroundWork> beginBackgroundWork();

    double frameRate() const { return m_frameRate; }
    void setFrameRate(double fps);
    // Frame listeners run once per frame tick, in registration order.
    [[nodiscard]] Subscription onFrame(std::function<void()> fn, Ticking ticking = Ticking::Keep);
    // Listeners run after each frame's listeners (the shells paint here); they keep nothing ticking.
    [[nodiscard]] Subscription onAfterFrame(std::function<void()> fn);
    // Frames tick while the returned subscription lives.
    [[nodiscard]] Subscription holdFrames();
    // One frame ticks at the next frame time (a change to paint). A request made
    // during a frame's listeners is served by that frame.
    void requestFrame();
    // Whether the next frame time brings a frame.
    bool framesWanted() const { return m_frameHolds > 0 || m_frameRequested; }
    std::uint64_t frameCount() const { return m_frameCount; }

    // When the next call, frame or posted work falls due (clock milliseconds);
    // infinity while the loop has nothing to do.
    double nextDueTime() const;
    // Runs posted work, then every call and frame that is due at the clock's present time.
    void runDue();
    // Manual clocks only: moves time forward by ms, running everything that falls
    // due in time order, each at its own due time.
    void advance(double ms);
    // Runs posted work only (also the way worker results arrive in tests).
    void runPosted();

private:
    struct Listener {
        std::uint64_t id;
        std::function<void()> fn;
    };
    // One more reason for frames to tick, until the returned release runs.
    std::function<void()> addFrameHold();
    double frameTime(std::uint64_t frame) const;
    // The first frame whose time is t or later.
    std::uint64_t firstFrameFrom(double t) const;
    // Frames are wanted again after none were: they go on from the next frame time.
    void resumeFrames();
    void runFrame();
    void runCall(TaskId id);
    void wake();
    // Marks a turn of the loop, during which nothing needs waking.
    struct Turn;
    void waitForBackgroundWork();
    Subscription addListener(std::vector<std::shared_ptr<Listener>>& list, std::function<void()> fn, bool holdsFrames);
    static void runListeners(const std::vector<std::shared_ptr<Listener>>& list);

    Clock& m_clock;
    double m_frameRate;
    // Frame n falls due at m_frameOrigin + n periods; m_nextFrame is the next to tick.
    double m_frameOrigin;
    std::uint64_t m_nextFrame = 1;
    std::uint64_t m_frameCount = 0;
    int m_frameHolds = 0;
    bool m_frameRequested = false;
    bool m_turning = false;
    TaskId m_nextId = 1;
    // Ordered by (due time, id) so equal times keep scheduling order.
    std::map<std::pair<double, TaskId>, std::function<void()>> m_calls;
    std::map<TaskId, double> m_dueById;
    std::vector<std::shared_ptr<Listener>> m_frameListeners;
    std::vector<std::shared_ptr<Listener>> m_afterFrameListeners;
    std::shared_ptr<bool> m_alive;

    mutable std::mutex m_postedMutex;
    std::vector<std::function<void()>> m_posted;
    std::function<void()> m_wake;
    std::shared_ptr<BackgroundWork::InFlight> m_inFlight;
    // This loop's place among the runtime's loops.
    Subscription m_registration;
};

} // namespace stage
