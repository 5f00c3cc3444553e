#pragma once

#include "stage/core/ListenerList.h"
#include "stage/core/Subscription.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

namespace stage {

enum class CameraPosition { Unknown, Back, Front };

// A device camera as the app needs it: a live picture of a chosen size and
// rate. Frames arrive on the run loop's thread, the way a shell receives them
// (a Qt video sink's signal, a synthetic camera's timer); each becomes the
// latest frame and is handed to the frame listeners.
//
// Frames are the sensor's picture: landscape, not turned upright. On a phone
// the back camera's picture needs a quarter turn clockwise to stand upright and
// the front camera's a quarter turn anticlockwise; the app turns it. A camera of
// unknown position lies like a back camera.
//
// Starting a camera opens its device. A device that cannot be opened, or that
// goes away while it runs, ends the camera's delivery: the camera is then
// failed (not active, no latest frame, failure() says why) and the failure
// listeners hear it, at start() or later.
class Camera {
public:
    using FrameListener = std::function<void(const QImage&)>;
    using FailureListener = std::function<void(const QString&)>;

    // The mode of a camera nobody has set one on.
    static constexpr int DefaultWidth = 320;
    static constexpr int DefaultHeight = 240;
    static constexpr double DefaultFps = 15;
    // The largest frame side and rate an app may ask for.
    static constexpr int MaxSide = 4096;
    static constexpr double MaxFps = 60;

    Camera() = default;
    virtual ~Camera() = default;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The device's own name ("Back camera", a webcam's product name).
    virtual QString name() const = 0;
    virtual CameraPosition position() const = 0;

    // Asks for frames of about width x height pixels at fps frames per second;
    // the device picks its nearest mode, which frameSize() and fps() report.
    virtual void setMode(int width, int height, double fps) = 0;
    virtual QSize frameSize() const = 0;
    virtual double fps() const = 0;
    // Picture quality from 1 to 100 (100 = best) and the bandwidth it may use
    // in bytes per second (0 = no limit), for devices that compress their
    // frames. Kept and reported: no camera here compresses its live picture.
    void setQuality(int bandwidth, int quality);
    int quality() const { return m_quality; }
    int bandwidth() const { return m_bandwidth; }

    // Starting and stopping the device. A stopped camera has no latest frame;
    // starting a failed one tries to open its device again.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;

    // The most recent frame, or a null image before the first one.
    const QImage& latestFrame() const { return m_latestFrame; }
    std::uint64_t frameCount() const { return m_frameCount; }
    // Runs listener for every new frame, in registration order, until the
    // subscription ends.
    [[nodiscard]] Subscription onFrame(FrameListener listener) { return m_frameListeners.add(std::move(listener)); }

    // Why the camera delivers no frames although it was started; empty while
    // it works, before it was first started and after a start that works.
    const QString& failure() const { return m_failure; }
    bool failed() const { return !m_failure.isEmpty(); }
    // Runs listener with the reason whenever the camera fails.
    [[nodiscard]] Subscription onFailure(FailureListener listener) { return m_failureListeners.add(std::move(listener)); }

protected:
    // An asked mode kept within what a camera may be asked for.
    static QSize boundedSize(int width, int height);
    static double boundedFps(double fps);

    // Implementations call these on the run loop's thread.
    void publishFrame(QImage frame);
    void clearLatestFrame() { m_latestFrame = QImage(); }
    // For an implementation that has already stopped itself: drops the latest
    // frame, keeps the reason, writes it to the developer log and tells the
    // failure listeners.
    void reportFailure(const QString& reason);
    void clearFailure() { m_failure.clear(); }

private:
    int m_quality = 100;
    int m_bandwidth = 0;
    QImage m_latestFrame;
    std::uint64_t m_frameCount = 0;
    QString m_failure;
    ListenerList<const QImage&> m_frameListeners;
    ListenerList<const QString&> m_failureListeners;
};

} // namespace stage
