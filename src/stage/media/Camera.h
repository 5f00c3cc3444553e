#pragma once

#include "stage/core/Subscription.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stage {

enum class CameraPosition { Unknown, Back, Front };

// A device camera as the app needs it: a live picture of a chosen size and
// rate. Frames arrive on the run loop's thread, the way a shell receives them
// (a Qt video sink's signal, a synthetic camera's timer); each becomes the
// latest frame and is handed to the frame listeners.
//
// Frames are the sensor's picture: landscape, not turned upright. On a phone
// the back camera's picture needs a quarter turn clockwise to stand upright and
// the front camera's a quarter turn anticlockwise; the app turns it.
class Camera {
public:
    using FrameListener = std::function<void(const QImage&)>;

    Camera();
    virtual ~Camera();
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
    // in bytes per second (0 = no limit), for devices that compress their frames.
    virtual void setQuality(int bandwidth, int quality) = 0;
    virtual int quality() const = 0;
    virtual int bandwidth() const = 0;

    // Starting and stopping the device. A stopped camera has no latest frame.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;

    // The most recent frame, or a null image before the first one.
    const QImage& latestFrame() const { return m_latestFrame; }
    std::uint64_t frameCount() const { return m_frameCount; }
    // Runs listener for every new frame, in registration order, until the
    // subscription ends.
    [[nodiscard]] Subscription onFrame(FrameListener listener);

protected:
    // Implementations call these on the run loop's thread.
    void publishFrame(QImage frame);
    void clearLatestFrame() { m_latestFrame = QImage(); }

private:
    struct Listener {
        std::uint64_t id;
        FrameListener fn;
    };
    struct Listeners {
        std::vector<std::shared_ptr<Listener>> list;
        std::uint64_t nextId = 1;
    };

    QImage m_latestFrame;
    std::uint64_t m_frameCount = 0;
    std::shared_ptr<Listeners> m_listeners;
};

} // namespace stage
