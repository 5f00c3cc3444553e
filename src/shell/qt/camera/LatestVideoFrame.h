#pragma once

#include <QVideoFrame>
#include <functional>
#include <mutex>

// The newest frame of a video sink, handed from whichever thread the sink
// calls on to the app thread. A frame not yet taken gives way to a newer one,
// so an app thread that falls behind never holds a queue of frames (a camera
// has only a few buffers, and a held frame keeps one).
class LatestVideoFrame {
public:
    // Called, on the putting thread, when a frame arrives and none is waiting:
    // it should make the app thread take the frame. An empty one (the
    // default) wakes nobody; once setWake returns, the old one is no longer called.
    void setWake(std::function<void()> wake);
    // Keeps frame in place of any still waiting.
    void put(QVideoFrame frame);
    // The waiting frame (an invalid one when none waits); nothing waits after.
    QVideoFrame take();

private:
    std::mutex m_mutex;
    QVideoFrame m_frame;
    bool m_waiting = false;
    std::function<void()> m_wake;
};
