#pragma once

#include "stage/display/Forward.h"

#include <QRectF>
#include <functional>

namespace stage {

// The display tree as a person sees it: what is drawn on the screen.
class VisibleObjects {
public:
    using Visitor = std::function<void(const DisplayObject&)>;

    // Drawn as far as the object itself decides: visible, with alpha above 0 and
    // not serving as a mask.
    static bool showsItself(const DisplayObject& object);
    // Drawn: visible, with alpha above 0, not serving as a mask, and all of that
    // for every parent up to the stage, which must be this one.
    static bool isShown(const DisplayObject& object, const Stage& stage);
    // The object's alpha multiplied by every parent's.
    static double effectiveAlpha(const DisplayObject& object);
    // The global bounds cut by every scroll window and mask on the way up and by
    // the screen; empty when nothing of the object can be on screen.
    static QRectF visibleBounds(const DisplayObject& object, const Stage& stage);
    // Visits every shown object in drawing order (a parent before its children),
    // the stage first.
    static void forEachShown(const Stage& stage, const Visitor& visit);
    // The shown object drawn last among those that match, or nullptr.
    static const DisplayObject* topMost(const Stage& stage,
        const std::function<bool(const DisplayObject&)>& matches);
};

} // namespace stage
