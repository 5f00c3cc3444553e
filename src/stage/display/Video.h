#pragma once

#include "stage/display/DisplayObject.h"
#include "stage/media/Camera.h"

#include <QImage>
#include <memory>

namespace stage {

// A rectangle showing the live picture of a camera, stretched to its size.
// It shows the newest frame and marks itself changed when one arrives; without
// a camera it draws nothing. It neither starts nor stops the camera. Not an
// event target itself.
class Video : public DisplayObject {
public:
    static constexpr double DefaultWidth = 320;
    static constexpr double DefaultHeight = 240;

    explicit Video(double width = DefaultWidth, double height = DefaultHeight);

    // Shows camera's frames from now on (its latest frame at once); nullptr
    // detaches and clears the picture. The camera is shared with its opener.
    void attachCamera(std::shared_ptr<Camera> camera);
    const std::shared_ptr<Camera>& camera() const { return m_camera; }

    // The pixel size of the frame shown (0 x 0 without one).
    QSize frameSize() const { return m_frame.size(); }
    const QImage& frame() const { return m_frame; }

    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool v);

    QRectF contentBounds() const override { return m_rect; }
    void paintContent(QPainter& painter) const override;

private:
    void showFrame(const QImage& frame);

    QRectF m_rect;
    bool m_smoothing = false;
    std::shared_ptr<Camera> m_camera;
    QImage m_frame;
    Subscription m_frames;
};

} // namespace stage
