#pragma once

#include "shell/qt/CameraStack.h"
#include "shell/qt/camera/FramePacer.h"
#include "shell/qt/camera/SensorFrameConverter.h"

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
// (a QCamera in a capture session) by open() and closed by close() or when it
// fails. Of the device's formats it uses the one nearest to the asked mode
// (CameraFormatChoice). Frames come from a QVideoSink on whatever thread the
// backend delivers them; the newest waits in a LatestVideoFrame, and on the
// app thread it is let through at the asked rate (FramePacer), turned the way
// the app expects (SensorFrameConverter) and handed to the frame hook.
class MultimediaCameraFeed final : public QObject, public CameraStack::Feed {
public:
    MultimediaCameraFeed(QCameraDevice device, QSize asked, double fps, Hooks hooks);
    ~MultimediaCameraFeed() override;

    static CameraStack::Position positionOf(const QCameraDevice& device);

    void setMode(QSize asked, double fps) override;
    QSize frameSize() const override { return m_formatFrameSize; }
    double fps() const override { return m_fps; }

    void open() override;
    void close() override;

private:
    void chooseFormat();
    void fail(const QString& reason);
    void showLatestFrame();

    QCameraDevice m_device;
    Hooks m_hooks;
    CameraStack::Position m_position;
    QSize m_asked;
    double m_askedFps;
    std::optional<QCameraFormat> m_format;
    QSize m_formatFrameSize;
    double m_fps;
    bool m_unreadableReported = false;
    // Counts device openings, so a late error of a closed one is not taken for the open one's.
    int m_opening = 0;
    FramePacer m_pacer;
    SensorFrameConverter m_converter;
    // Shared with the sink's connection, which may run on another thread.
    std::shared_ptr<LatestVideoFrame> m_latest;
    QVideoSink m_sink;
    QMediaCaptureSession m_session;
    // Owned while open; declared last so it goes first, stopping the frames.
    std::unique_ptr<QCamera> m_camera;
};
