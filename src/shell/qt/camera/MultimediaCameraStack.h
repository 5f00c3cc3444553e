#pragma once

#include "shell/qt/CameraStack.h"

#include <QCameraDevice>
#include <QList>
#include <functional>

// The cameras Qt Multimedia lists (QMediaDevices::videoInputs), in its order,
// each fed by a MultimediaCameraFeed.
class MultimediaCameraStack final : public CameraStack {
public:
    using DeviceList = std::function<QList<QCameraDevice>()>;

    // devices lists the cameras: the system's, unless a test says otherwise.
    explicit MultimediaCameraStack(DeviceList devices);

    QList<Device> devices() const override;
    QByteArray defaultDeviceId() const override;
    // A device no longer listed gets a feed that fails to open, as one unplugged does.
    std::unique_ptr<Feed> feed(const QByteArray& deviceId, QSize asked, double fps, Feed::Hooks hooks) override;

private:
    DeviceList m_devices;
};
