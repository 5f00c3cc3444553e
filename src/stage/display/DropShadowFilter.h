#pragma once

#include <cstdint>

namespace stage {

// A drop shadow: the object's alpha, blurred, tinted and offset by distance
// along angle (degrees, 0 = to the right, 90 = down).
struct DropShadowFilter {
    double distance = 4;
    double angle = 45;
    std::uint32_t color = 0x000000;
    double alpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    // Number of box-blur passes (1 low, 2 medium, 3 high).
    int quality = 1;
    bool operator==(const DropShadowFilter&) const = default;
};

} // namespace stage
