/*
 * Turns a list of Qt camera devices into the app's device records and feeds. The list function is
 * called afresh by each devices() and feed() call, so a camera plugged in between is seen, while
 * the default id comes straight from QMediaDevices.
 */
#include "shell/qt/camera/MultimediaCameraStack.h"

#include "shell/qt/camera/MultimediaCameraFeed.h"

#include <QMediaDevices>
#include <utility>

MultimediaCameraStack::MultimediaCameraStack(DeviceList devices)
    : m_devices(std::move(devices))
{
}

QList<CameraStack::Device> MultimediaCameraStack::devices() const
{
    QList<Device> listed;
    for (const QCameraDevice& device : m_devices())
        listed.append({ device.id(), device.description(), MultimediaCameraFeed::positionOf(device) });
    return listed;
}

QByteArray MultimediaCameraStack::defaultDeviceId() const
{
    return QMediaDevices::defaultVideoInput().id();
}

std::unique_ptr<CameraStack::Feed> MultimediaCameraStack::feed(const QByteArray& deviceId, QSize asked, double fps, Feed::Hooks hooks)
{
    // An id that matches nothing leaves this a null device, which has no video formats, so its
    // feed reports the asked size and rate.
    QCameraDevice chosen;
    for (const QCameraDevice& device : m_devices())
        if (device.id() == deviceId) {
            chosen = device;
            break;
        }
    return std::make_unique<MultimediaCameraFeed>(std::move(chosen), asked, fps, std::move(hooks));
}

// The library's entry (CameraStack::MAKE_SYMBOL), over the cameras the system lists.
extern "C" Q_DECL_EXPORT CameraStack* bumblekin_makeCameraStack()
{
    return new MultimediaCameraStack(&QMediaDevices::videoInputs);
}
