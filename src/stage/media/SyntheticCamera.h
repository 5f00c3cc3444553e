#pragma once

#include "stage/core/RunLoop.h"
#include "stage/media/Camera.h"

namespace stage {

// A camera without a device, for the headless shell and tests: on the run loop
// it delivers, at its frame rate, a test picture that is a pure function of
// the camera's place in its device's list and the loop's time: a soft gradient
// (sky over grass for the back camera, peach for the front, a hue of its own
// for any other), a circle moving along a slow loop from a starting point of
// its own, the camera's name and the time. So photos of two cameras, or of one camera
// at two moments, tell apart at a glance. Like a phone's sensor it draws the
// scene turned a quarter, so the app's usual turn stands it upright. It never
// fails.
class SyntheticCamera final : public Camera {
public:
    // loop is borrowed and must outlive the camera; index is the camera's
    // place in its device's list.
    SyntheticCamera(QString name, CameraPosition position, RunLoop& loop = RunLoop::instance(), int index = 0);
    ~SyntheticCamera() override;

    QString name() const override { return m_name; }
    CameraPosition position() const override { return m_position; }

    // Any size from 1 x 1 to MaxSide x MaxSide and rate from 1 to MaxFps is honoured as asked.
    void setMode(int width, int height, double fps) override;
    QSize frameSize() const override { return m_size; }
    double fps() const override { return m_fps; }
    // The first frame comes one frame period after start().
    void start() override;
    void stop() override;
    bool active() const override { return m_active; }

    // The frame this camera shows at loop time ms.
    QImage pictureAt(double ms) const;

private:
    void restartTiming();
    void scheduleNextFrame();
    void captureFrame();

    QString m_name;
    CameraPosition m_position;
    int m_index;
    RunLoop& m_loop;
    QSize m_size { DefaultWidth, DefaultHeight };
    double m_fps = DefaultFps;
    bool m_active = false;
    // Frames are due at m_timingStart + n / fps, so their times do not drift.
    double m_timingStart = 0;
    long long m_framesScheduled = 0;
    RunLoop::TaskId m_nextFrame = 0;
};

} // namespace stage
