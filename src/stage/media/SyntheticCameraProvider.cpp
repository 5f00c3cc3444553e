/*
 * Sets up one empty slot per camera at construction and fills a slot the first time cameraAt asks
 * for it, with a name and position both derived from the index.
 */
#include "stage/media/SyntheticCameraProvider.h"

#include <algorithm>

namespace stage {

SyntheticCameraProvider::SyntheticCameraProvider(int count, RunLoop& loop)
    : m_loop(loop)
    , m_cameras(static_cast<size_t>(std::max(0, count)))
{
}

CameraPosition SyntheticCameraProvider::positionAt(int index)
{
    switch (index) {
    case 0:
        return CameraPosition::Back;
    case 1:
        return CameraPosition::Front;
    default:
        return CameraPosition::Unknown;
    }
}

QString SyntheticCameraProvider::nameAt(int index) const
{
    if (index < 0 || index >= count())
        return {};
    switch (positionAt(index)) {
    case CameraPosition::Back:
        return QStringLiteral("Back camera");
    case CameraPosition::Front:
        return QStringLiteral("Front camera");
    case CameraPosition::Unknown:
        break;
    }
    // Reached from index 2 on. The number shown counts from one, so index 2 is "Camera 3".
    return QStringLiteral("Camera %1").arg(index + 1);
}

std::shared_ptr<Camera> SyntheticCameraProvider::cameraAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // A reference, so the camera made below stays in the list for the next caller.
    auto& slot = m_cameras[static_cast<size_t>(index)];
    if (!slot)
        slot = std::make_shared<SyntheticCamera>(nameAt(index), positionAt(index), m_loop, index);
    return slot;
}

} // namespace stage
