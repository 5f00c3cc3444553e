#pragma once

#include "shell/qt/CameraStack.h"
#include "stage/core/RunLoop.h"
#include "stage/media/Camera.h"

#include <memory>

// One of the device's cameras, fed by the camera library (a CameraStack's
// Feed): the device opens when the camera starts and closes when it stops or
// fails; frames come on the app thread at the asked rate, laid as the sensor lies.
class QtCamera final : public stage::Camera {
public:
    // loop is borrowed and must outlive the camera: its clock times the frames.
    QtCamera(CameraStack& stack, CameraStack::Device device, stage::RunLoop& loop);

    QString name() const override { return m_device.description; }
    stage::CameraPosition position() const override;

    void setMode(int width, int height, double fps) override;
    // The chosen format's frame, or the latest frame's size once frames come.
    QSize frameSize() const override;
    double fps() const override { return m_feed->fps(); }

    // Opens the device; one that cannot be opened fails the camera at once
    // or, when the backend finds out later, on a later turn of the event loop.
    void start() override;
    void stop() override;
    bool active() const override { return m_active; }

private:
    CameraStack::Device m_device;
    bool m_active = false;
    // Declared last so it goes first: its hooks call this camera.
    std::unique_ptr<CameraStack::Feed> m_feed;
};
