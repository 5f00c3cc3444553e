#pragma once

#include "stage/assets/ArtNode.h"
#include "stage/display/MovieClip.h"

#include <memory>

namespace stage {

// Builds a fresh display tree from an art class's description.
class ArtBuilder {
public:
    static std::shared_ptr<MovieClip> build(const ArtDocument& document);

private:
    static std::shared_ptr<DisplayObject> build(const ArtNode& node, bool mouseOff);
    static void fill(Container& container, const ArtGroup& group, bool mouseOff);
    static void place(DisplayObject& object, const ArtNode& node, bool mouseOff);
    // For a placed class, whose own description knows nothing of where it is placed.
    static void turnMouseOff(DisplayObject& object);
};

} // namespace stage
