/*
 * Admits frames against a due time that moves on one period per admitted frame, so jitter does not
 * add up.
 */
#include "shell/qt/camera/FramePacer.h"

#include <algorithm>

FramePacer::FramePacer(double fps)
{
    setRate(fps);
}

void FramePacer::setRate(double fps)
{
    m_period = 1000.0 / std::max(fps, 1e-3);
    restart();
}

bool FramePacer::admit(double ms)
{
    if (m_nextDue && ms < *m_nextDue - m_period / 4)
        return false;
    // At 25 fps, a frame due at 100 ms that comes at 110 makes the next due at 140, not 150.
    m_nextDue = !m_nextDue || ms - *m_nextDue > m_period ? ms + m_period : *m_nextDue + m_period;
    return true;
}
