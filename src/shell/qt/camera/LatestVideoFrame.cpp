#include "shell/qt/camera/LatestVideoFrame.h"

void LatestVideoFrame::setWake(std::function<void()> wake)
{
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

void LatestVideoFrame::put(QVideoFrame frame)
{
    std::lock_guard lock(m_mutex);
    m_frame = std::move(frame);
    // Woken once per batch: the taker gets the newest of them.
    if (!std::exchange(m_waiting, true) && m_wake)
        m_wake();
}

QVideoFrame LatestVideoFrame::take()
{
    std::lock_guard lock(m_mutex);
    m_waiting = false;
    return std::exchange(m_frame, QVideoFrame());
}
