#pragma once

#include "stage/assets/ArtText.h"
#include "stage/assets/Forward.h"
#include "stage/assets/SvgStyle.h"

#include <QPointF>
#include <pugixml.hpp>

namespace stage {

// Reads a <text> element: one line of text, or one line per <tspan>, in the
// element's font, colour and alignment; data-width fixes the box width and
// data-lines the number of lines it holds.
class SvgTextElement {
public:
    struct Result {
        ArtText text;
        // Where the field's top-left corner goes in the element's coordinates,
        // so that the first baseline sits at the element's y past the gutter.
        QPointF topLeft;
    };
    static Result read(const pugi::xml_node& element, const SvgStyle& style, QSizeF viewport, ArtReport& report);

    // The space a text field keeps between its box and its text.
    static constexpr double kGutter = 2;
};

} // namespace stage
