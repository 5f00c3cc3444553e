/*
 * Elapsed milliseconds count from construction on steady_clock, so system clock changes can't move
 * them; epochMs follows the system clock itself.
 */
#include "stage/core/Clock.h"

#include <QDateTime>

namespace stage {

SteadyClock::SteadyClock()
    : m_start(std::chrono::steady_clock::now())
{
}

double SteadyClock::nowMs() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}

double SteadyClock::epochMs() const
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch());
}

} // namespace stage
