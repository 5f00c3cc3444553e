#pragma once

#include "shell/qt/QtCamera.h"
#include "stage/core/RunLoop.h"
#include "stage/media/CameraProvider.h"

#include <QByteArray>
#include <QCameraDevice>
#include <QList>
#include <QMediaDevices>
#include <functional>
#include <map>

// The cameras Qt Multimedia lists (QMediaDevices::videoInputs), in its order,
// so the app's camera "0" is the first listed and "1" the second; names are
// the devices' descriptions. The list is read afresh on every question, so a
// camera plugged in later counts. A camera is made on first use and kept per
// device, and opens its device only when started.
class QtCameraProvider final : public stage::CameraProvider {
public:
    using DeviceList = std::function<QList<QCameraDevice>()>;

    // loop is borrowed and must outlive the provider and its cameras; devices
    // lists the cameras (the system's, unless a test says otherwise).
    explicit QtCameraProvider(stage::RunLoop& loop, DeviceList devices = &QMediaDevices::videoInputs);

    int count() const override;
    QString nameAt(int index) const override;
    std::shared_ptr<stage::Camera> cameraAt(int index) override;
    // The system's default camera when it is listed, else the first.
    std::shared_ptr<stage::Camera> defaultCamera() override;

private:
    stage::RunLoop& m_loop;
    DeviceList m_devices;
    std::map<QByteArray, std::shared_ptr<QtCamera>> m_cameras;
};
