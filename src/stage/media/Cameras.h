#pragma once

#include "stage/core/Subscription.h"
#include "stage/media/Forward.h"

#include <memory>

namespace stage {

// The device's cameras, as the running shell lists them: each shell installs
// its provider for as long as it lives (the latest installed serves). Without
// one the device has no cameras.
class Cameras {
public:
    [[nodiscard]] static Subscription install(std::shared_ptr<CameraProvider> provider);
    // The serving provider, or one of no cameras; never null.
    static std::shared_ptr<CameraProvider> provider();
};

} // namespace stage
