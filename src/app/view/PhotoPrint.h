#pragma once

#include "stage/display/Sprite.h"

#include <memory>

// The white print photos stand on (the joined funny-face pair, a memory's
// photo in its viewer), with the soft shadow it casts, scaled by the app's scale.
class PhotoPrint {
public:
    // A print of that size in screen pixels, at the origin; the photos go in as its children.
    static std::shared_ptr<stage::Sprite> create(double width, double height);
};
