#pragma once

#include "stage/display/Forward.h"

#include <QRectF>
#include <QTransform>

namespace stage {

// Gives back the cached pictures of the objects on a stage that do not show:
// hidden, faded out, or lying wholly outside the screen or outside the scroll
// windows around them. They are drawn again when they come into view.
class UnseenPictures {
public:
    static void drop(Stage& stage);

private:
    static void drop(DisplayObject& object, const QTransform& parentToDevice, QRectF clip, bool shown);
};

} // namespace stage
