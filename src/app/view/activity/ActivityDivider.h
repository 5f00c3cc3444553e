#pragma once

#include "stage/display/Shape.h"

// The light rule between the parts of an activity screen's card.
class ActivityDivider : public stage::Shape {
public:
    // Design pixels high, scaled by the layout scale; width in screen pixels.
    static constexpr double THICKNESS = 2;
    static constexpr std::uint32_t COLOUR = 0xB5EAF7;

    explicit ActivityDivider(double width);
};
