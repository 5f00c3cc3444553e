/*
 * Reports zero cameras and answers any index with an empty name and a null camera.
 */
#pragma once

#include "stage/media/CameraProvider.h"

// A device without any camera.
class NoCameras final : public stage::CameraProvider {
public:
    int count() const override { return 0; }
    QString nameAt(int) const override { return {}; }
    std::shared_ptr<stage::Camera> cameraAt(int) override { return nullptr; }
};
