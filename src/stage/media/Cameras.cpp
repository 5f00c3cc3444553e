/*
 * Gives the app its camera provider, which a shell can install for the current Runtime. provider()
 * falls back to a provider with no cameras, so callers get an object to ask and needn't test for
 * null.
 */
#include "stage/media/Cameras.h"

#include "stage/core/Installations.h"
#include "stage/core/Runtime.h"
#include "stage/media/CameraProvider.h"

namespace stage {

namespace {
// What an app sees on a device without a camera.
class NoCameras final : public CameraProvider {
public:
    int count() const override { return 0; }
    QString nameAt(int) const override { return {}; }
    std::shared_ptr<Camera> cameraAt(int) override { return nullptr; }
};

Installations<std::shared_ptr<CameraProvider>>& providers()
{
    return Runtime::current().service<Installations<std::shared_ptr<CameraProvider>>>();
}
}

Subscription Cameras::install(std::shared_ptr<CameraProvider> provider)
{
    return providers().install(std::move(provider));
}

std::shared_ptr<CameraProvider> Cameras::provider()
{
    // Both nothing installed and an installed null pointer lead to the fallback.
    if (const auto* installed = providers().current(); installed && *installed)
        return *installed;
    // Created on first need and then shared by all callers; it holds no state.
    static const auto none = std::make_shared<NoCameras>();
    return none;
}

} // namespace stage
