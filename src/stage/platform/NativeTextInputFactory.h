#pragma once

#include "stage/core/Subscription.h"
#include "stage/platform/Forward.h"

#include <functional>
#include <memory>

namespace stage {

// Where native text inputs come from: the running shell installs its maker.
class NativeTextInputFactory {
public:
    using Maker = std::function<std::shared_ptr<NativeTextInput>(bool multiline)>;

    // The maker serves until the subscription ends; one installed later serves
    // instead while it lasts.
    [[nodiscard]] static Subscription install(Maker maker);
    static bool installed();
    // A new input, not yet attached. Throws std::logic_error when no shell installed a maker.
    static std::shared_ptr<NativeTextInput> create(bool multiline);
};

} // namespace stage
