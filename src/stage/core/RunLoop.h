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
class RunLoop {
public:
    using TaskId = std::uint64_t;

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
    [[nodiscard]] Subscription onFrame(std::function<void()> fn);
    // Listeners run after each frame's listeners (the shells paint here).
    [[nodiscard]] Subscription onAfterFrame(std::function<void()> fn);
    std::uint64_t frameCount() const { return m_frameCount; }

    // When the next call or frame falls due (clock milliseconds).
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
    void runFrame();
    void runCall(TaskId id);
    void waitForBackgroundWork();
    Subscription addListener(std::vector<std::shared_ptr<Listener>>& list, std::function<void()> fn);
    static void runListeners(const std::vector<std::shared_ptr<Listener>>& list);

    Clock& m_clock;
    double m_frameRate;
    double m_nextFrameTime;
    std::uint64_t m_frameCount = 0;
    TaskId m_nextId = 1;
    // Ordered by (due time, id) so equal times keep scheduling order.
    std::map<std::pair<double, TaskId>, std::function<void()>> m_calls;
    std::map<TaskId, double> m_dueById;
    std::vector<std::shared_ptr<Listener>> m_frameListeners;
    std::vector<std::shared_ptr<Listener>> m_afterFrameListeners;
    std::shared_ptr<bool> m_alive;

    mutable std::mutex m_postedMutex;
    std::vector<std::function<void()>> m_posted;
    std::shared_ptr<BackgroundWork::InFlight> m_inFlight;
    // This loop's place among the runtime's loops.
    Subscription m_registration;
};

} // namespace stage
