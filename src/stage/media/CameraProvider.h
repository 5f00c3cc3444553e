#pragma once

#include "stage/media/Camera.h"

#include <QStringList>
#include <memory>

namespace stage {

// The cameras the device has, as a shell lists them. Asking twice for the same
// camera gives the same object, so whoever opens it sees its current state.
class CameraProvider {
public:
    virtual ~CameraProvider() = default;

    virtual int count() const = 0;
    // The device name of camera index, without opening it; empty outside 0 .. count() - 1.
    virtual QString nameAt(int index) const = 0;
    // The camera at index, or null outside 0 .. count() - 1.
    virtual std::shared_ptr<Camera> cameraAt(int index) = 0;
    // The camera the platform prefers when the app does not choose; null without cameras.
    virtual std::shared_ptr<Camera> defaultCamera() { return cameraAt(0); }

    // The device names, in index order.
    QStringList names() const;
    // By device name, or by index written as decimal text ("0", "1"), the way
    // the app names its cameras; null when none matches.
    std::shared_ptr<Camera> cameraNamed(const QString& name);
};

} // namespace stage
