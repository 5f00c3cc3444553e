#include "shell/qt/QtCameraProvider.h"

#include <QMediaDevices>

QtCameraProvider::QtCameraProvider(stage::RunLoop& loop, DeviceList devices)
    : m_loop(loop)
    , m_devices(std::move(devices))
{
}

int QtCameraProvider::count() const
{
    return static_cast<int>(m_devices().size());
}

QString QtCameraProvider::nameAt(int index) const
{
    const QList<QCameraDevice> devices = m_devices();
    return index >= 0 && index < devices.size() ? devices.at(index).description() : QString();
}

std::shared_ptr<stage::Camera> QtCameraProvider::cameraAt(int index)
{
    const QList<QCameraDevice> devices = m_devices();
    if (index < 0 || index >= devices.size())
        return nullptr;
    const QCameraDevice& device = devices.at(index);
    auto& camera = m_cameras[device.id()];
    if (!camera)
        camera = std::make_shared<QtCamera>(device, m_loop);
    return camera;
}

std::shared_ptr<stage::Camera> QtCameraProvider::defaultCamera()
{
    const qsizetype preferred = m_devices().indexOf(QMediaDevices::defaultVideoInput());
    return cameraAt(preferred >= 0 ? static_cast<int>(preferred) : 0);
}
