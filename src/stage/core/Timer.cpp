/*
 * Chains single loop calls into a repeating timer: start() schedules the first, and a tick() that
 * is not the last schedules its successor before dispatching, so a listener's stop() or setDelay()
 * acts on a call already pending.
 */
#include "stage/core/Timer.h"

namespace stage {

Timer::Timer(double delayMs, int repeatCount)
    : m_delayMs(delayMs)
    , m_repeatCount(repeatCount)
{
}

Timer::~Timer()
{
    *m_alive = false;
    stop();
}

void Timer::start()
{
    if (m_running)
        return;
    m_running = true;
    schedule();
}

void Timer::stop()
{
    if (m_task && !m_loopLifetime.expired())
        m_loop->cancel(m_task);
    m_task = 0;
    m_running = false;
}

void Timer::reset()
{
    stop();
    m_currentCount = 0;
}

void Timer::setDelay(double ms)
{
    m_delayMs = ms;
    if (m_running) {
        stop();
        start();
    }
}

void Timer::schedule()
{
    m_loop = &RunLoop::instance();
    m_loopLifetime = m_loop->lifetime();
    m_task = m_loop->callLater(m_delayMs, [this] { tick(); });
}

void Timer::tick()
{
    m_task = 0;
    ++m_currentCount;
    const bool last = m_repeatCount > 0 && m_currentCount >= m_repeatCount;
    if (!last)
        schedule();
    else
        m_running = false;
    // A local copy, because the listener may destroy the timer and m_alive with it; the flag must
    // still be readable afterwards.
    const std::shared_ptr<bool> alive = m_alive;
    Event timer(Events::TimerTick);
    dispatchEvent(timer);
    if (last && *alive) {
        Event complete(Events::TimerComplete);
        dispatchEvent(complete);
    }
}

} // namespace stage
