#pragma once

#include <chrono>

namespace stage {

// Time as the run loop sees it: milliseconds since the loop started, plus the
// wall-clock instant (milliseconds since 1970 UTC) that "now" corresponds to.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nowMs() const = 0;
    virtual double epochMs() const = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock();
    double nowMs() const override;
    double epochMs() const override;

private:
    std::chrono::steady_clock::time_point m_start;
};

// A clock that moves only when told to: tests and the headless shell drive it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double startEpochMs = 0)
        : m_startEpochMs(startEpochMs)
    {
    }
    double nowMs() const override { return m_nowMs; }
    double epochMs() const override { return m_startEpochMs + m_nowMs; }
    void setNowMs(double ms) { m_nowMs = ms; }
    void setStartEpochMs(double ms) { m_startEpochMs = ms; }

private:
    double m_startEpochMs;
    double m_nowMs = 0;
};

} // namespace stage
