#pragma once

#include "stage/platform/Forward.h"

#include <memory>
#include <vector>

namespace stage {

// The native views made in the current runtime that still live (text inputs
// and web views), for what must know every view over the stage: the
// accessibility tree and the keyboard focus.
class NativeViews {
public:
    // Kept without being owned; called by the makers' entry points.
    static void remember(const std::shared_ptr<NativeView>& view);
    // The living views that are shown, in the order they were made.
    static std::vector<std::shared_ptr<NativeView>> shown();
};

} // namespace stage
