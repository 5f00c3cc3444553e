/*
 * Answers camera questions from a stack made on the first one. Each lookup takes a fresh device
 * list, and the cameras handed out are kept by device id.
 */
#include "shell/qt/QtCameraProvider.h"

#include <algorithm>

QtCameraProvider::QtCameraProvider(stage::RunLoop& loop, StackMaker makeStack)
    : m_loop(loop)
    , m_makeStack(std::move(makeStack))
{
}

CameraStack* QtCameraProvider::stack() const
{
    // The optional records that the maker was asked, the pointer inside what it gave: a null
    // result is kept too and not asked for again.
    if (!m_stack)
        m_stack = m_makeStack();
    return m_stack->get();
}

QList<CameraStack::Device> QtCameraProvider::devices() const
{
    const CameraStack* cameras = stack();
    return cameras ? cameras->devices() : QList<CameraStack::Device>();
}

int QtCameraProvider::count() const
{
    return static_cast<int>(devices().size());
}

QString QtCameraProvider::nameAt(int index) const
{
    const QList<CameraStack::Device> listed = devices();
    return index >= 0 && index < listed.size() ? listed.at(index).description : QString();
}

std::shared_ptr<stage::Camera> QtCameraProvider::cameraAt(int index)
{
    const QList<CameraStack::Device> listed = devices();
    if (index < 0 || index >= listed.size())
        return nullptr;
    const CameraStack::Device& device = listed.at(index);
    // Keyed by id, not index, so a device that moves in the list keeps its camera.
    auto& camera = m_cameras[device.id];
    if (!camera)
        camera = std::make_shared<QtCamera>(*stack(), device, m_loop);
    return camera;
}

std::shared_ptr<stage::Camera> QtCameraProvider::defaultCamera()
{
    const QList<CameraStack::Device> listed = devices();
    // A non-empty list proves there is a stack to ask.
    const QByteArray preferred = listed.isEmpty() ? QByteArray() : stack()->defaultDeviceId();
    const auto found = std::find_if(listed.begin(), listed.end(), [&](const CameraStack::Device& device) { return device.id == preferred; });
    return cameraAt(found != listed.end() ? static_cast<int>(found - listed.begin()) : 0);
}
