#pragma once

#include "stage/core/RunLoop.h"
#include "stage/events/EventDispatcher.h"

#include <memory>

namespace stage {

// A repeating timer on the run loop: "timer" after each delay, and
// "timerComplete" after the last of repeatCount ticks (0 = forever).
class Timer : public EventDispatcher {
public:
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();

    bool running() const { return m_running; }
    int currentCount() const { return m_currentCount; }
    double delay() const { return m_delayMs; }
    void setDelay(double ms);
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int count) { m_repeatCount = count; }

private:
    void schedule();
    void tick();

    double m_delayMs;
    int m_repeatCount;
    int m_currentCount = 0;
    bool m_running = false;
    RunLoop::TaskId m_task = 0;
    // The loop the pending tick waits on (borrowed; valid while m_loopLifetime lives).
    RunLoop* m_loop = nullptr;
    std::weak_ptr<void> m_loopLifetime;
    // Cleared on destruction, so a tick whose listener drops the timer stops there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace stage
