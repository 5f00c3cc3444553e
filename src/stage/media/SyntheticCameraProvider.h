#pragma once

#include "stage/core/RunLoop.h"
#include "stage/media/CameraProvider.h"
#include "stage/media/SyntheticCamera.h"

#include <vector>

namespace stage {

// A device with count synthetic cameras: the first is the back camera, the
// second the front camera, any further ones have no known position.
class SyntheticCameraProvider final : public CameraProvider {
public:
    // loop is borrowed and must outlive the provider and its cameras.
    explicit SyntheticCameraProvider(int count, RunLoop& loop = RunLoop::instance());

    int count() const override { return static_cast<int>(m_cameras.size()); }
    QString nameAt(int index) const override;
    std::shared_ptr<Camera> cameraAt(int index) override;

private:
    static CameraPosition positionAt(int index);

    RunLoop& m_loop;
    // Made on first use, then kept: every caller shares one camera per index.
    std::vector<std::shared_ptr<SyntheticCamera>> m_cameras;
};

} // namespace stage
