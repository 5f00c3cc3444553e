/*
 * Looks cameras up by text on top of the index-based calls that a concrete provider implements.
 */
#include "stage/media/CameraProvider.h"

namespace stage {

QStringList CameraProvider::names() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result.append(nameAt(i));
    return result;
}

std::shared_ptr<Camera> CameraProvider::cameraNamed(const QString& name)
{
    // Names win over indexes: "1" opens camera 1 only if no device is called "1".
    const int byName = static_cast<int>(names().indexOf(name));
    if (byName >= 0)
        return cameraAt(byName);
    bool isIndex = false;
    const int index = name.toInt(&isIndex);
    return isIndex ? cameraAt(index) : nullptr;
}

} // namespace stage
