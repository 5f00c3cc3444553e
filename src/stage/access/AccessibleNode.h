#pragma once

#include "stage/access/AccessibleRole.h"
#include "stage/display/Forward.h"
#include "stage/platform/Forward.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace stage {

// One part of the screen as a screen reader sees it, at the moment the tree was built.
struct AccessibleNode {
    AccessibleRole role = AccessibleRole::Unset;
    QString name;
    QString description;
    // Set for what can be checked (radio buttons, check boxes, tabs).
    std::optional<bool> checked;
    bool focused = false;
    // The way back (the Back key taps it).
    bool back = false;
    // The part of it on the screen, in stage pixels.
    QRectF bounds;
    // Where a finger taps it (what takes taps only, while in view).
    QPointF tapPoint;
    // False for a part of a scrolling list that lies out of its window: it is
    // there to go to, and comes into view when asked (AccessibleTree::bringIntoView).
    bool inView = true;
    // What it stands for: a display object, or a native view over the stage.
    std::weak_ptr<DisplayObject> object;
    std::weak_ptr<NativeView> view;
    // What a dialog or a list holds, in reading order.
    std::vector<AccessibleNode> children;

    // The same part in another build of the tree has the same key.
    const void* key() const;
    // Still there to act on.
    bool alive() const { return !object.expired() || !view.expired(); }
    bool focusable() const { return takesTaps(role) || role == AccessibleRole::TextInput; }
};

} // namespace stage
