#pragma once

#include "shell/qt/FramePacer.h"
#include "shell/qt/SensorFrameConverter.h"
#include "stage/core/RunLoop.h"
#include "stage/media/Camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QObject>
#include <QVideoSink>
#include <memory>
#include <optional>

class LatestVideoFrame;

// One of the device's cameras through Qt Multimedia. The device is opened
// (a QCamera in a capture session) when the camera starts and closed when it
// stops or fails. Of the device's formats it uses the one nearest to the asked
// mode (CameraFormatChoice). Frames come from a QVideoSink on whatever thread
// the backend delivers them; the newest waits in a LatestVideoFrame, and on
// the app thread it is let through at the asked rate (FramePacer), turned the
// way the app expects (SensorFrameConverter) and published.
class QtCamera final : public QObject, public stage::Camera {
public:
    // loop is borrowed and must outlive the camera: its clock times the frames.
    QtCamera(QCameraDevice device, stage::RunLoop& loop);
    ~QtCamera() override;

    QString name() const override { return m_device.description(); }
    stage::CameraPosition position() const override;

    void setMode(int width, int height, double fps) override;
    // The chosen format's frame, or the latest frame's size once frames come.
    QSize frameSize() const override;
    double fps() const override { return m_fps; }

    // Opens the device; one that cannot be opened fails the camera at once
    // or, when the backend finds out later, on a later turn of the event loop.
    void start() override;
    void stop() override;
    bool active() const override { return m_active; }

private:
    void chooseFormat();
    void openDevice();
    void closeDevice();
    void fail(const QString& reason);
    void showLatestFrame();

    QCameraDevice m_device;
    stage::RunLoop& m_loop;
    QSize m_asked { DefaultWidth, DefaultHeight };
    double m_askedFps = DefaultFps;
    std::optional<QCameraFormat> m_format;
    QSize m_formatFrameSize { DefaultWidth, DefaultHeight };
    double m_fps = DefaultFps;
    bool m_active = false;
    bool m_unreadableReported = false;
    // Counts device openings, so a late error of a closed one is not taken for the open one's.
    int m_opening = 0;
    FramePacer m_pacer { DefaultFps };
    SensorFrameConverter m_converter;
    // Shared with the sink's connection, which may run on another thread.
    std::shared_ptr<LatestVideoFrame> m_latest;
    QVideoSink m_sink;
    QMediaCaptureSession m_session;
    // Owned while open; declared last so it goes first, stopping the frames.
    std::unique_ptr<QCamera> m_camera;
};
